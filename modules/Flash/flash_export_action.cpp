#include "flash_export_action.h"

#include "exportkit/host_access.h"
#include "flash_action_values.h"

namespace lm::flash {
namespace {

lm::ActionService& Actions() { return *Services().action; }

constexpr uint32_t kKeyQuality = 36533, kKeyImageFormat = 36531, kKeyAccurateStrokes = 36663, kKeyExportMode = 36655,
                   kKeyPageExport = 36656;
constexpr uint32_t kQualityCodes[] = {36553, 36554, 36555, 36556};
constexpr uint32_t kModeCodes[] = {36657, 36658}, kPageCodes[] = {36659, 36660};

uint32_t QualityCode(uint32_t index) { return kQualityCodes[index <= 2 ? index : 3]; }
uint32_t QualityIndex(uint32_t code) {
  for (uint32_t i = 0; i < 3; ++i)
    if (kQualityCodes[i] == code) return i;
  return 3;
}

}  // namespace

FlashSettings SettingsFromActionOptions(const SwfActionOptions& o) {
  FlashSettings s{0, kSettingsSize, kSettingsVersion, 1, 0, 0, 0, 0};
  s[kImageFormat] = static_cast<uint8_t>(o.imageFormat);
  s[kJpegQuality] = static_cast<uint8_t>(o.qualityIndex <= 2 ? o.qualityIndex + 1 : 4);
  s[kExportMode] = o.exportMode == 1 ? 1 : 2;
  s[kPageExport] = o.pageExport != 1 ? 2 : 1;
  s[kAccurateStrokes] = o.accurateStrokes != 0 ? 1 : 0;
  s[kSettingsSize - 1] = 170;  // no check byte
  return s;
}

SwfActionOptions ActionOptionsFromSettings(const FlashSettings& s) {
  SwfActionOptions o;
  o.imageFormat = s[kImageFormat];
  const uint8_t quality = s[kJpegQuality];
  o.qualityIndex = quality >= 1 && quality <= 3 ? quality - 1u : 3u;
  o.exportMode = s[kExportMode] == 1 ? 1 : 2;
  o.pageExport = s[kPageExport] == 1 ? 1 : 2;
  o.accurateStrokes = s[kAccurateStrokes] == 1 ? 1 : 0;
  return o;
}

SwfExportAction::SwfExportAction(const lm::FileRecord& record, const SwfActionOptions& given) : SwfExportAction() {
  options = given;
  SetFileRecord(record);
}

int32_t SwfExportAction::OnWriteParameters(lm::ActionDescriptor** holder) {
  lm::ActionService& a = Actions();
  int32_t s = 0;
  lm::ActionWriter* w = BeginParameters(&s);
  if (w == nullptr) return -1;
  const SwfActionOptions& o = options;
  if (s == 0) s = a.PutEnumerated(w, kKeyQuality, QualityCode(o.qualityIndex));
  if (s == 0) s = a.PutEnumerated(w, kKeyImageFormat, ActionKindToTextId(o.imageFormat));
  if (s == 0) s = a.PutBoolean(w, kKeyAccurateStrokes, o.accurateStrokes != 0);
  if (s == 0) s = a.PutEnumerated(w, kKeyExportMode, kModeCodes[o.exportMode == 1 ? 0 : 1]);
  if (s == 0) s = a.PutEnumerated(w, kKeyPageExport, kPageCodes[o.pageExport == 1 ? 0 : 1]);
  return a.CloseWriter(s, w, holder);
}

int32_t SwfExportAction::OnReadParameters(lm::ActionDescriptor* descriptor) {
  SwfExportAction staged;
  staged.options = options;
  const int32_t s = staged.ReadInto(descriptor);
  if (s != 0) return s;
  options = staged.options;
  SetFileRecord(staged.record());
  return 0;
}

int32_t SwfExportAction::ReadInto(lm::ActionDescriptor* descriptor) {
  lm::ActionService& a = Actions();
  uint32_t keys[] = {lm::exportkit::kExportActionHeadKey,
                     lm::exportkit::kExportActionIdKey,
                     lm::exportkit::kExportActionFileKey,
                     kKeyImageFormat,
                     kKeyAccurateStrokes,
                     kKeyQuality,
                     kKeyExportMode,
                     kKeyPageExport,
                     0};
  int32_t s = 0;
  lm::ActionReader* r = OpenParameters(descriptor, keys, &s);
  if (r == nullptr) return -1;
  uint32_t key = 0, type = 0, seen = 0;
  SwfActionOptions& o = options;
  auto enumerated = [&](uint32_t* code) { return a.ReadEnumerated(r, code); };
  while (s == 0 && a.GetNextKey(r, &key, &type) != 0) {
    uint32_t code = 0;
    uint32_t flag = 0;
    switch (key) {
      case lm::exportkit::kExportActionFileKey:
        flag = 1;
        s = ReadFileRecord(r);
        break;
      case kKeyImageFormat:
        flag = 2;
        s = enumerated(&code);
        if (s == 0) o.imageFormat = TextIdToActionKind(code);
        break;
      case kKeyAccurateStrokes:
        flag = 4;
        s = a.ReadBoolean(r, &o.accurateStrokes);
        break;
      case kKeyQuality:
        flag = 8;
        s = enumerated(&code);
        if (s == 0) o.qualityIndex = QualityIndex(code);
        break;
      case kKeyExportMode:
        flag = 16;
        s = enumerated(&code);
        if (s == 0) o.exportMode = code == kModeCodes[0] ? 1 : 2;
        break;
      case kKeyPageExport:
        flag = 32;
        s = enumerated(&code);
        if (s == 0) o.pageExport = code == kPageCodes[0] ? 1 : 2;
        break;
      default: s = -1; break;
    }
    // Each key once: a second one would say two things of one option.
    if (s == 0 && (seen & flag) != 0) s = -1;
    seen |= flag;
  }
  return CloseParameters(r, keys, s);
}

int32_t SwfExportAction::OnRun() {
  const FlashSettings settings = SettingsFromActionOptions(options);
  return RunExport(settings.data());
}

int32_t PerformExportAction(const lm::FileRecord& record, const SwfActionOptions* options, int32_t context) {
  SwfActionOptions used;
  if (options != nullptr) {
    used = *options;
  } else {
    // The defaults the options step stored: format, quality, mode, pages, strokes.
    const ActionDefaults& d = GetActionDefaults();
    used.imageFormat = static_cast<uint16_t>(d[0]);
    used.qualityIndex = d[1] >= 1 && d[1] <= 3 ? d[1] - 1 : 3;
    used.exportMode = d[2] == 1 ? 1 : 2;
    used.pageExport = d[3] == 1 ? 1 : 2;
    used.accurateStrokes = d[4] == 1 ? 1 : 0;
  }
  SwfExportAction action(record, used);
  return Actions().PerformAction(&action, context);
}

int32_t ReplayExportAction(lm::ActionDescriptor** descriptor, int32_t mode) {
  SwfExportAction action;
  return Actions().ReplayAction(&action, descriptor, mode);
}

}  // namespace lm::flash
