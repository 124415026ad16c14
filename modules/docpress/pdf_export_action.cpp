#include "pdf_export_action.h"

#include <cstring>
#include <type_traits>

#include "exportkit/host_access.h"
#include "sdk/byte_order.h"

namespace lm::docpress {
namespace {

ActionService& Actions() { return *Services().action; }

// Descriptor keys after the file record, in the order they are written.
constexpr uint32_t kKeyCompress = 36557, kKeyAscii = 36558, kKeyEmbed = 36559, kKeyResolution = 36561,
                   kKeyColorTarget = 36560, kKeyCompression = 36532, kKeyQuality = 36533, kKeyShape = 36534,
                   kKeyLpi = 36535, kKeyAngle = 36536, kKeyConvert = 36651, kKeyOptimize = 36654, kKeyColorMode = 36653,
                   kKeyRenderMode = 36652;

using Enumeration = exportkit::ActionEnumeration;
constexpr uint32_t kModeCodes[] = {36522, 36521, 36520, 36518, 36519}, kModeValues[] = {0, 1, 2, 3, 4};
constexpr uint32_t kCompressionCodes[] = {36537, 36538, 36539, 36540, 36542}, kCompressionValues[] = {1, 2, 3, 4, 6};
constexpr uint32_t kQualityCodes[] = {36553, 36554, 36555}, kQualityValues[] = {0, 1, 2};
constexpr uint32_t kShapeCodes[] = {36544, 36545, 36546, 36547, 36548, 36549, 36550, 36551, 36552},
                   kShapeValues[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr uint32_t kRenderCodes[] = {36618, 36619}, kRenderValues[] = {1, 2};

constexpr Enumeration kImageMode{kModeCodes, kModeValues, 5, 36517, 5};
constexpr Enumeration kCompression{kCompressionCodes, kCompressionValues, 5, 36541, 5};
constexpr Enumeration kQuality{kQualityCodes, kQualityValues, 3, 36556, 3};
constexpr Enumeration kShape{kShapeCodes, kShapeValues, 9, 36543, 0};
constexpr Enumeration kRenderMode{kRenderCodes, kRenderValues, 2, 36620, 3};

PdfDialogSettings gDefaults{};

}  // namespace

std::array<uint8_t, kPdfActionOptionsSize> StoreActionOptions(const PdfActionOptions& o) {
  ByteWriter w;
  w.U8(o.compress).U8(o.ascii).U8(o.embedSubsets).U8(0).U16(o.resolution).U16(0);
  w.U32(o.colorTarget).U32(o.compression).U32(o.quality).U32(o.shape);
  w.U16(o.lpi).I16(o.angle).U8(o.convertColors).U8(o.optimizeText).U16(0);
  w.U32(o.colorMode).U32(o.renderMode);
  std::array<uint8_t, kPdfActionOptionsSize> out{};
  std::memcpy(out.data(), w.bytes().data(), out.size());
  return out;
}

PdfActionOptions LoadActionOptions(const uint8_t* bytes) {
  ByteReader r(bytes, kPdfActionOptionsSize);
  PdfActionOptions o;
  o.compress = r.U8();
  o.ascii = r.U8();
  o.embedSubsets = r.U8();
  r.U8();
  o.resolution = r.U16();
  r.U16();
  o.colorTarget = r.U32();
  o.compression = r.U32();
  o.quality = r.U32();
  o.shape = r.U32();
  o.lpi = r.U16();
  o.angle = r.I16();
  o.convertColors = r.U8();
  o.optimizeText = r.U8();
  r.U16();
  o.colorMode = r.U32();
  o.renderMode = r.U32();
  return o;
}

PdfActionOptions ActionOptionsFromSettings(const PdfDialogSettings& s) {
  PdfActionOptions o;
  o.compress = s.compress ? 1 : 0;
  o.ascii = s.ascii ? 1 : 0;
  o.embedSubsets = s.embedSubsets ? 1 : 0;
  o.resolution = s.resolution;
  o.colorTarget = s.colorTarget == 1 ? 3 : 4;
  o.compression = s.imageCompression == 2 ? 2 : 1;
  o.quality = s.jpegQuality >= 1 && s.jpegQuality <= 3 ? s.jpegQuality - 1u : 3u;
  o.shape = s.shape >= 2 && s.shape <= 9 ? s.shape : 0;
  o.lpi = s.lpi;
  o.angle = s.angle;
  o.convertColors = s.convertColors ? 1 : 0;
  o.optimizeText = s.optimizeText ? 1 : 0;
  o.colorMode = s.colorMode == 1 ? 3 : 4;
  o.renderMode = s.renderMode == 2 || s.renderMode == 3 ? s.renderMode : 1;
  return o;
}

std::array<uint8_t, kPdfSettingsSize> SettingsRecordFromActionOptions(const PdfActionOptions& o,
                                                                      const PdfDialogSettings& defaults) {
  PdfDialogSettings s;
  s.compress = o.compress != 0;
  s.ascii = o.ascii != 0;
  s.embedSubsets = o.embedSubsets != 0;
  s.resolution = o.resolution;
  s.colorTarget = o.colorTarget == 3 ? 1 : 2;
  s.imageCompression = o.compression == 2 ? 2 : 1;
  s.jpegQuality = o.quality <= 2 ? uint8_t(o.quality + 1) : 4;
  // The options hold no halftone switch: a replay writes a halftone
  // exactly when the module's accepted settings ask for one.
  s.halftone = defaults.halftone;
  s.shape = o.shape >= 2 && o.shape <= 9 ? uint8_t(o.shape) : 1;
  s.lpi = o.lpi;
  s.angle = o.angle;
  s.renderMode = o.renderMode == 2 || o.renderMode == 3 ? uint8_t(o.renderMode) : 1;
  s.colorMode = o.colorMode == 3 ? 1 : 2;
  s.convertColors = o.convertColors != 0;
  s.optimizeText = o.optimizeText != 0;
  s.checksum = 0xAA;  // no checksum
  return PdfStoreSettings(s);
}

void SetActionDefaults(const PdfDialogSettings& settings) { gDefaults = settings; }
const PdfDialogSettings& ActionDefaults() { return gDefaults; }

PdfExportAction::PdfExportAction(const FileRecord& record, const PdfActionOptions& given) : PdfExportAction() {
  options = given;
  SetFileRecord(record);
}

int32_t PdfExportAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& a = Actions();
  int32_t s = 0;
  ActionWriter* w = BeginParameters(&s);
  if (w == nullptr) return -1;
  const PdfActionOptions& o = options;
  if (s == 0) s = a.PutBoolean(w, kKeyCompress, o.compress != 0);
  if (s == 0) s = a.PutBoolean(w, kKeyAscii, o.ascii != 0);
  if (s == 0) s = a.PutBoolean(w, kKeyEmbed, o.embedSubsets != 0);
  if (s == 0) s = a.PutShort(w, kKeyResolution, int16_t(o.resolution));
  if (s == 0) s = a.PutEnumerated(w, kKeyColorTarget, kImageMode.CodeOf(o.colorTarget));
  if (s == 0) s = a.PutEnumerated(w, kKeyCompression, kCompression.CodeOf(o.compression));
  if (s == 0) s = a.PutEnumerated(w, kKeyQuality, kQuality.CodeOf(o.quality));
  if (s == 0) s = a.PutEnumerated(w, kKeyShape, kShape.CodeOf(o.shape));
  if (s == 0) s = a.PutShort(w, kKeyLpi, int16_t(o.lpi));
  if (s == 0) s = a.PutShort(w, kKeyAngle, o.angle);
  if (s == 0) s = a.PutBoolean(w, kKeyConvert, o.convertColors != 0);
  if (s == 0) s = a.PutBoolean(w, kKeyOptimize, o.optimizeText != 0);
  if (s == 0) s = a.PutEnumerated(w, kKeyColorMode, kImageMode.CodeOf(o.colorMode));
  if (s == 0) s = a.PutEnumerated(w, kKeyRenderMode, kRenderMode.CodeOf(o.renderMode));
  return a.CloseWriter(s, w, holder);
}

int32_t PdfExportAction::OnReadParameters(ActionDescriptor* descriptor) {
  ActionService& a = Actions();
  uint32_t keys[] = {exportkit::kExportActionHeadKey,
                     exportkit::kExportActionIdKey,
                     kKeyCompress,
                     kKeyAscii,
                     kKeyEmbed,
                     kKeyResolution,
                     kKeyColorTarget,
                     kKeyCompression,
                     kKeyQuality,
                     kKeyShape,
                     kKeyLpi,
                     kKeyAngle,
                     kKeyConvert,
                     kKeyOptimize,
                     kKeyColorMode,
                     kKeyRenderMode,
                     0};
  int32_t s = 0;
  ActionReader* r = OpenParameters(descriptor, keys, &s);
  if (r == nullptr) return 0;
  PdfActionOptions& o = options;
  auto boolean = [&](uint8_t* field) { return a.ReadBoolean(r, field); };
  auto shortValue = [&](auto* field) {
    int16_t value = 0;
    const int32_t status = a.ReadShort(r, &value);
    if (status == 0) *field = static_cast<std::remove_reference_t<decltype(*field)>>(value);
    return status;
  };
  auto enumerated = [&](const Enumeration& e, uint32_t* field) {
    uint32_t code = 0;
    const int32_t status = a.ReadEnumerated(r, &code);
    if (status == 0) *field = e.ValueOf(code);
    return status;
  };
  uint32_t key = 0, type = 0;
  while (s == 0 && a.GetNextKey(r, &key, &type) != 0) {
    switch (key) {
      case exportkit::kExportActionFileKey: s = ReadFileRecord(r); break;
      case kKeyCompress: s = boolean(&o.compress); break;
      case kKeyAscii: s = boolean(&o.ascii); break;
      case kKeyEmbed: s = boolean(&o.embedSubsets); break;
      case kKeyResolution: s = shortValue(&o.resolution); break;
      case kKeyColorTarget: s = enumerated(kImageMode, &o.colorTarget); break;
      case kKeyCompression: s = enumerated(kCompression, &o.compression); break;
      case kKeyQuality: s = enumerated(kQuality, &o.quality); break;
      case kKeyShape: s = enumerated(kShape, &o.shape); break;
      case kKeyLpi: s = shortValue(&o.lpi); break;
      case kKeyAngle: s = shortValue(&o.angle); break;
      case kKeyConvert: s = boolean(&o.convertColors); break;
      case kKeyOptimize: s = boolean(&o.optimizeText); break;
      case kKeyColorMode: s = enumerated(kImageMode, &o.colorMode); break;
      case kKeyRenderMode: s = enumerated(kRenderMode, &o.renderMode); break;
      default: s = -1; break;
    }
  }
  return CloseParameters(r, keys, s);
}

int32_t PdfExportAction::OnRun() {
  const std::array<uint8_t, kPdfSettingsSize> record = SettingsRecordFromActionOptions(options, gDefaults);
  return RunExport(record.data());
}

int32_t PerformExportAction(const FileRecord& record, const PdfActionOptions* options, int32_t context) {
  const PdfActionOptions used = options != nullptr ? *options : ActionOptionsFromSettings(gDefaults);
  PdfExportAction action(record, used);
  return Actions().PerformAction(&action, context);
}

int32_t ReplayExportAction(ActionDescriptor** descriptor, int32_t mode) {
  // The host's answer goes back, so that a replay that failed says so.
  PdfExportAction action;
  return Actions().ReplayAction(&action, descriptor, mode);
}

int32_t PerformStoredExportAction(const ActionPerformRecord& request) {
  if (request.actionId != kPdfExportActionId || request.data == nullptr || request.size != kPdfActionDataSize)
    return -1;
  const auto* bytes = static_cast<const uint8_t*>(request.data);
  FileRecord record{};
  std::memcpy(&record, bytes, sizeof record);
  const PdfActionOptions options = LoadActionOptions(bytes + sizeof record);
  return PerformExportAction(record, &options, request.context);
}

}  // namespace lm::docpress
