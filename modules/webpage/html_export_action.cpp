#include "html_export_action.h"

#include <cstring>
#include <type_traits>

#include "exportkit/filter.h"
#include "exportkit/host_access.h"
#include "sdk/byte_order.h"

namespace lm::webpage {
namespace {

using lm::Services;

lm::ActionService& Actions() { return *Services().action; }

// Descriptor keys, in the order they are written after the file record.
constexpr uint32_t kKeyCreateFolder = 36562, kKeyImageFolder = 36563, kKeySeparatePages = 36564,
                   kKeyNavigationFile = 36565, kKeyExternalStyles = 36566;
constexpr uint32_t kKeyFileFormat = 36567, kKeyExportMode = 36568, kKeyTextRendering = 36569, kKeyImageFormat = 36531,
                   kKeyQuality = 36533, kKeyAntialiasing = 36513;

using Enumeration = lm::exportkit::ActionEnumeration;

constexpr uint32_t kFileFormatCodes[] = {36570}, kFileFormatValues[] = {1};
constexpr uint32_t kExportModeCodes[] = {36573, 36664}, kExportModeValues[] = {2, 3};
constexpr uint32_t kTextCodes[] = {36575, 36576}, kTextValues[] = {2, 3};
constexpr uint32_t kImageFormatCodes[] = {36578, 36579}, kImageFormatValues[] = {2, 3};
constexpr uint32_t kQualityCodes[] = {36553, 36554, 36555}, kQualityValues[] = {0, 1, 2};
constexpr uint32_t kAntialiasingCodes[] = {36524, 36525, 36526, 36527}, kAntialiasingValues[] = {4, 3, 2, 1};

constexpr Enumeration kFileFormat{kFileFormatCodes, kFileFormatValues, 1, 36571, 2};
constexpr Enumeration kExportMode{kExportModeCodes, kExportModeValues, 2, 36572, 1};
constexpr Enumeration kTextRendering{kTextCodes, kTextValues, 2, 36574, 1};
constexpr Enumeration kImageFormat{kImageFormatCodes, kImageFormatValues, 2, 36577, 1};
constexpr Enumeration kQuality{kQualityCodes, kQualityValues, 3, 36556, 3};
constexpr Enumeration kAntialiasing{kAntialiasingCodes, kAntialiasingValues, 4, 36523, 0};

HtmlOptionsRecord gSavedOptions{};

}  // namespace

// --- Conversions ----------------------------------------------------------

HtmlActionOptions ActionOptionsFromRecord(const HtmlOptionsRecord& r) {
  HtmlActionOptions o;
  o.createFolder = r[kHtmlCreateFolder] == 1 ? 1 : 0;
  o.imageFolder = r[kHtmlImageFolder] == 1 ? 1 : 0;
  o.separatePages = r[kHtmlSeparatePages] == 1 ? 1 : 0;
  o.navigationFile = r[kHtmlGenerateMainFile] == 1 ? 1 : 0;
  o.externalStyles = r[kHtmlExternalStyles] == 1 ? 1 : 0;
  o.fileFormat = r[kHtmlFileFormat] == 1 ? 1 : 2;
  o.exportMode = r[kHtmlExportMode];
  o.textRendering = r[kHtmlTextRendering];
  o.imageFormat = r[kHtmlImageFormat];
  const uint8_t quality = r[kHtmlImageQuality];
  o.qualityCode = quality >= 1 && quality <= 3 ? quality - 1u : 3u;
  const uint8_t antialiasing = r[kHtmlAntialiasing];
  o.antialiasingCode = antialiasing >= 1 && antialiasing <= 4 ? 5u - antialiasing : 0u;
  return o;
}

HtmlOptionsRecord RecordFromActionOptions(const HtmlActionOptions& o) {
  HtmlOptionsRecord r{0, 21, 1, 1, 0, 0, 0, 0};
  r[kHtmlCreateFolder] = o.createFolder != 0 ? 1 : 0;
  r[kHtmlImageFolder] = o.imageFolder != 0 ? 1 : 0;
  r[kHtmlSeparatePages] = o.separatePages != 0 ? 1 : 0;
  r[kHtmlGenerateMainFile] = o.navigationFile != 0 ? 1 : 0;
  r[kHtmlExternalStyles] = o.externalStyles != 0 ? 1 : 0;
  r[kHtmlTextRendering] = uint8_t(o.textRendering);
  r[kHtmlImageFormat] = uint8_t(o.imageFormat);
  r[kHtmlImageQuality] = o.qualityCode <= 2 ? uint8_t(o.qualityCode + 1) : 4;
  r[kHtmlAntialiasing] = o.antialiasingCode >= 1 && o.antialiasingCode <= 4 ? uint8_t(5 - o.antialiasingCode) : 5;
  r[kHtmlExportMode] = uint8_t(o.exportMode);
  r[kHtmlLineEnding] = 0;
  r[kHtmlFileFormat] = o.fileFormat == 1 ? 1 : 2;
  r[kHtmlCheckByte] = 0xAA;  // no check byte
  return r;
}

void StoreActionOptions(const HtmlActionOptions& o, uint8_t* out) {
  lm::ByteWriter w;
  w.U8(o.createFolder).U8(o.imageFolder).U8(o.separatePages).U8(o.navigationFile).U8(o.externalStyles);
  w.U8(o.reserved5).U16(o.fileFormat).U16(o.exportMode).U16(o.textRendering).U16(o.imageFormat);
  w.U16(o.reserved14).U32(o.qualityCode).U32(o.antialiasingCode);
  std::memcpy(out, w.bytes().data(), kHtmlActionOptionsSize);
}

bool LoadActionOptions(const uint8_t* bytes, size_t size, HtmlActionOptions* o) {
  if (bytes == nullptr || size != kHtmlActionOptionsSize || o == nullptr) return false;
  lm::ByteReader r(bytes, size);
  o->createFolder = r.U8();
  o->imageFolder = r.U8();
  o->separatePages = r.U8();
  o->navigationFile = r.U8();
  o->externalStyles = r.U8();
  o->reserved5 = r.U8();
  o->fileFormat = r.U16();
  o->exportMode = r.U16();
  o->textRendering = r.U16();
  o->imageFormat = r.U16();
  o->reserved14 = r.U16();
  o->qualityCode = r.U32();
  o->antialiasingCode = r.U32();
  return true;
}

void SetActionDefaults(const HtmlOptionsRecord& record) { gSavedOptions = record; }
const HtmlOptionsRecord& ActionDefaults() { return gSavedOptions; }

// --- The action -----------------------------------------------------------

ExportAction::ExportAction(const lm::FileRecord& record, const HtmlActionOptions& given) : ExportAction() {
  options = given;
  SetFileRecord(record);
}

int32_t ExportAction::OnWriteParameters(lm::ActionDescriptor** holder) {
  lm::ActionService& a = Actions();
  int32_t s = 0;
  lm::ActionWriter* w = BeginParameters(&s);
  if (w == nullptr) return -1;
  const HtmlActionOptions& o = options;
  if (s == 0) s = a.PutBoolean(w, kKeyCreateFolder, o.createFolder != 0);
  if (s == 0) s = a.PutBoolean(w, kKeyImageFolder, o.imageFolder != 0);
  if (s == 0) s = a.PutBoolean(w, kKeySeparatePages, o.separatePages != 0);
  if (s == 0) s = a.PutBoolean(w, kKeyNavigationFile, o.navigationFile != 0);
  if (s == 0) s = a.PutBoolean(w, kKeyExternalStyles, o.externalStyles != 0);
  if (s == 0) s = a.PutEnumerated(w, kKeyFileFormat, kFileFormat.CodeOf(o.fileFormat));
  if (s == 0) s = a.PutEnumerated(w, kKeyExportMode, kExportMode.CodeOf(o.exportMode));
  if (s == 0) s = a.PutEnumerated(w, kKeyTextRendering, kTextRendering.CodeOf(o.textRendering));
  if (s == 0) s = a.PutEnumerated(w, kKeyImageFormat, kImageFormat.CodeOf(o.imageFormat));
  if (s == 0) s = a.PutEnumerated(w, kKeyQuality, kQuality.CodeOf(o.qualityCode));
  if (s == 0) s = a.PutEnumerated(w, kKeyAntialiasing, kAntialiasing.CodeOf(o.antialiasingCode));
  return a.CloseWriter(s, w, holder);
}

int32_t ExportAction::OnReadParameters(lm::ActionDescriptor* descriptor) {
  lm::ActionService& a = Actions();
  // Every key but the file record's must be delivered.
  uint32_t keys[] = {lm::exportkit::kExportActionHeadKey,
                     lm::exportkit::kExportActionIdKey,
                     kKeyCreateFolder,
                     kKeyImageFolder,
                     kKeySeparatePages,
                     kKeyNavigationFile,
                     kKeyExternalStyles,
                     kKeyFileFormat,
                     kKeyExportMode,
                     kKeyTextRendering,
                     kKeyImageFormat,
                     kKeyQuality,
                     kKeyAntialiasing,
                     0};
  int32_t s = 0;
  lm::ActionReader* r = OpenParameters(descriptor, keys, &s);
  if (r == nullptr) return 0;
  uint32_t key = 0, type = 0;
  auto boolean = [&](uint8_t* field) { return a.ReadBoolean(r, field); };
  auto enumerated = [&](const Enumeration& e, auto* field) {
    uint32_t code = 0;
    const int32_t status = a.ReadEnumerated(r, &code);
    if (status == 0) *field = static_cast<std::remove_reference_t<decltype(*field)>>(e.ValueOf(code));
    return status;
  };
  HtmlActionOptions& o = options;
  while (s == 0 && a.GetNextKey(r, &key, &type) != 0) {
    if (key == lm::exportkit::kExportActionFileKey) {
      s = ReadFileRecord(r);
      continue;
    }
    switch (key) {
      case kKeyCreateFolder: s = boolean(&o.createFolder); break;
      case kKeyImageFolder: s = boolean(&o.imageFolder); break;
      case kKeySeparatePages: s = boolean(&o.separatePages); break;
      case kKeyNavigationFile: s = boolean(&o.navigationFile); break;
      case kKeyExternalStyles: s = boolean(&o.externalStyles); break;
      case kKeyFileFormat: s = enumerated(kFileFormat, &o.fileFormat); break;
      case kKeyExportMode: s = enumerated(kExportMode, &o.exportMode); break;
      case kKeyTextRendering: s = enumerated(kTextRendering, &o.textRendering); break;
      case kKeyImageFormat: s = enumerated(kImageFormat, &o.imageFormat); break;
      case kKeyQuality: s = enumerated(kQuality, &o.qualityCode); break;
      case kKeyAntialiasing: s = enumerated(kAntialiasing, &o.antialiasingCode); break;
      default: s = -1; break;
    }
  }
  return CloseParameters(r, keys, s);
}

int32_t ExportAction::OnRun() {
  const HtmlOptionsRecord record = RecordFromActionOptions(options);
  return RunExport(record.data());
}

// --- The host's calls -----------------------------------------------------

int32_t PerformExportAction(const lm::FileRecord& record, const HtmlActionOptions* options, int32_t context) {
  const HtmlActionOptions used = options != nullptr ? *options : ActionOptionsFromRecord(gSavedOptions);
  ExportAction action(record, used);
  return Actions().PerformAction(&action, context);
}

int32_t ReplayExportAction(lm::ActionDescriptor** descriptor, int32_t mode) {
  ExportAction action;
  return Actions().ReplayAction(&action, descriptor, mode);
}

int32_t PerformStoredExportAction(const lm::ActionPerformRecord& request) {
  if (request.actionId != kHtmlExportActionId || request.data == nullptr || request.size != kHtmlActionDataSize)
    return -1;
  const auto* bytes = static_cast<const uint8_t*>(request.data);
  lm::FileRecord record{};
  std::memcpy(&record, bytes, sizeof record);
  HtmlActionOptions options;
  LoadActionOptions(bytes + sizeof record, kHtmlActionOptionsSize, &options);
  return PerformExportAction(record, &options, request.context);
}

}  // namespace lm::webpage
