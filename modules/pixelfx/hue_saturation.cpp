// Hue/Saturation's filter entry: the settings block (reset at every run,
// the Preview box kept), one interleaved pass over three bytes a pixel, the
// scripting descriptor and its conversion, and selector 28's ".AHU" file.
#include "hue_saturation.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "filter_base.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kHueSaturationVersion = 0x100;
constexpr uint32_t kColorizeKey = 35349, kBandKey = 35350, kFirstShiftKey = 35351;
constexpr uint32_t kColorizeHueKey = 35372, kColorizeSaturationKey = 35373, kColorizeLightnessKey = 35374;
constexpr size_t kHueSaturationKeyCount = 26;

// colorize, band, 21 shifts (hue, saturation, lightness of each band), the
// colorize hue, saturation and lightness.
const std::array<DescriptorKey, kHueSaturationKeyCount>& HueSaturationKeys() {
  static const auto keys = [] {
    std::array<DescriptorKey, kHueSaturationKeyCount> list{};
    list[0] = {kColorizeKey, FourCC("hscl")};
    list[1] = {kBandKey, FourCC("hsin")};
    for (uint32_t k = 0; k < 21; ++k) {
      char alias[8] = {};
      std::snprintf(alias, sizeof alias, k < 9 ? "hsl%u" : "hl%u", k + 1);
      list[2 + k] = {kFirstShiftKey + k, FourCCOfText(alias)};
    }
    list[23] = {kColorizeHueKey, FourCC("hshu")};
    list[24] = {kColorizeSaturationKey, FourCC("hsst")};
    list[25] = {kColorizeLightnessKey, FourCC("hslt")};
    return list;
  }();
  return keys;
}

void HeadValues(const HueSaturationSettings& s, double* v) {
  v[0] = s.colorize;
  v[1] = s.band;
  for (int32_t b = 0; b < kHueBands; ++b) {
    v[2 + 3 * b] = s.bands[b].hue;
    v[3 + 3 * b] = s.bands[b].saturation;
    v[4 + 3 * b] = s.bands[b].lightness;
  }
  v[23] = s.colorizeHue;
  v[24] = s.colorizeSaturation;
  v[25] = s.colorizeLightness;
}

// The values replace the settings only when all are read and in range.
int16_t ReadHueSaturationDescriptor(FilterRecord& record, HueSaturationSettings& s) {
  double v[kHueSaturationKeyCount];
  HeadValues(s, v);
  if (const int16_t status = ReadDescriptorValues(record, HueSaturationKeys(), v); status != 0) return status;
  HueSaturationSettings read = s;
  auto field = [&](size_t i) { return int16_t(int64_t(v[i])); };
  read.colorize = uint32_t(int64_t(v[0]));
  read.band = field(1);
  for (int32_t b = 0; b < kHueBands; ++b) read.bands[b] = {field(2 + 3 * b), field(3 + 3 * b), field(4 + 3 * b)};
  read.colorizeHue = field(23);
  read.colorizeSaturation = field(24);
  read.colorizeLightness = field(25);
  const bool fits = read.colorize <= 1 && HueSaturationInRange(read, record.imageMode);
  if (fits) std::memcpy(&s, &read, kHueSaturationHead);
  return 0;
}

int16_t WriteHueSaturationDescriptor(FilterRecord& record) {
  double v[kHueSaturationKeyCount];
  HeadValues(HueSaturationOf(record), v);
  return WriteDescriptorValues(record, HueSaturationKeys(), v);
}

void HueSaturationRows(int32_t rows, int32_t columns, const uint8_t* in, int32_t inRowBytes, uint8_t* out,
                       int32_t outRowBytes, const void* data) {
  // The row callback's data is the record this filter passed in.
  const auto& record = *static_cast<const FilterRecord*>(data);
  AdjustHueSaturation(*static_cast<const HueSaturationSettings*>(record.parameters), record.imageMode, rows, columns,
                      in, inRowBytes, out, outRowBytes);
}

void HueSaturationBand(const Rect16* band, FilterRecord* record, void*, void*) {
  InterleavedOperationBand(*band, *record, 3, &HueSaturationRows, record);
}

bool TakesHueSaturation(int16_t mode) { return mode == kModeRGB || mode == kModeCMYK || mode == kModeLab; }

int16_t ReadParameterFile(FilterRecord& record, FileSpec file) {
  HueSaturationSettings& s = HueSaturationOf(record);
  const int16_t mode = record.hostProc != nullptr ? record.imageMode : int16_t(kModeRGB);
  if (const int16_t status = ReadHueSaturationFile(file, s, mode); status != 0) return status;
  BuildHueShiftTable(s, mode);
  return 0;
}

int32_t TranslateHueSaturationItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                                   uint32_t type) {
  if (key < kColorizeKey || key > kColorizeLightnessKey) return 0;
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  if (key == kColorizeKey) return actions.PutBoolean(writer, key, value != 0);
  // Hues (every third shift, and the colorize hue) and the band stay as they are.
  const bool percentage = key != kBandKey && key != kColorizeHueKey && (key - kFirstShiftKey) % 3 != 0;
  return actions.PutInteger(writer, key, percentage ? value * 100 / 255 : value);
}

int16_t StartHueSaturation(FilterRecord& record);

struct HueSaturation {
  static constexpr int32_t kPiplId = 17100;
  static constexpr int32_t kAboutString = 18062;
  // Its own Parameters make the block; a run that Prepare starts shows no dialog.
  using Settings = HueSaturationSettings;

  // Every run opens at zero; only the Preview box is remembered.
  static int16_t Parameters(FilterRecord& record) {
    bool made = false;
    if (const int16_t status = EnsureSettingsBlock(record, sizeof(HueSaturationSettings), &made); status != 0)
      return status;
    HueSaturationSettings& s = HueSaturationOf(record);
    if (made && !LoadFilterSettings(kPiplId, kHueSaturationVersion, &s, sizeof s)) s.previewOn = 0;
    const uint32_t previewOn = s.previewOn <= 1 ? s.previewOn : 0;
    std::memset(&s, 0, sizeof s);
    s.colorizeSaturation = 255;
    s.previewOn = previewOn;
    s.showDialog = 1;
    return 0;
  }
  static int16_t Start(FilterRecord& record) {
    // HSL and HSB, which the PiPL offers, have no table to adjust them.
    if (!TakesHueSaturation(record.imageMode)) return kFilterBadMode;
    return WithColourSuites(record, &StartHueSaturation);
  }
  static int16_t PassStart(FilterRecord& record) {
    record.outLoPlane = 0;
    record.outHiPlane = 2;
    return 0;
  }
  static int16_t PassContinue(FilterRecord& record) { return SingleStepPass(record, &HueSaturationBand); }
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    return SetParameterFile(record, data, {&ReadParameterFile, &RerunHueSaturation, &WriteHueSaturationDescriptor});
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateHueSaturationItem);
  }
};
const bool kHueSaturationListed = ListFilter<HueSaturation>();

int16_t StartHueSaturation(FilterRecord& record) {
  HueSaturationSettings& s = HueSaturationOf(record);
  if (const int16_t status = ReadHueSaturationDescriptor(record, s); status != 0) return status;
  BuildHueShiftTable(s, record.imageMode);
  if (const int16_t status = RerunHueSaturation(record); status != 0) return status;
  if (s.showDialog) {
    s.showDialog = 0;
    s.band = 0;
    if (const int16_t code = RunHueSaturationDialog(record); code != 0) return code;
    SaveFilterSettings(HueSaturation::kPiplId, kHueSaturationVersion, &s, sizeof s);
  }
  return WriteHueSaturationDescriptor(record);
}

}  // namespace

HueSaturationSettings& HueSaturationOf(FilterRecord& record) {
  return *static_cast<HueSaturationSettings*>(record.parameters);
}

int16_t RerunHueSaturation(FilterRecord& record) { return record.hostProc->RunFilter(&FilterEntryOf<HueSaturation>); }

}  // namespace lm::pixelfx
