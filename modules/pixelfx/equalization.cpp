// Color Equalization's filter entry: the settings block (points reset at
// every run, the Preview box kept), one pass over the three interleaved
// colour planes, the scripting descriptor and selector 28's ".EQU" file.
#include <array>
#include <cstdio>
#include <cstring>

#include "equalization.h"
#include "filter_base.h"
#include "filter_settings.h"
#include "mattekit/matte.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kEqualizationVersion = 0x100;
constexpr uint32_t kFirstPointKey = 35262;

void EqualizeRows(int32_t rows, int32_t columns, const uint8_t* in, int32_t inRowBytes, uint8_t* out,
                  int32_t outRowBytes, const void* data) {
  // The row callback's data is the record this filter passed in.
  const auto& record = *static_cast<const FilterRecord*>(data);
  if (in != out) pixelkit::CopyPixelRows(rows, columns * 3, in, inRowBytes, 1, out, outRowBytes, 1);
  const int16_t* table = static_cast<const EqualizationSettings*>(record.parameters)->hueTable;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = out + r * outRowBytes;
    if (record.imageMode == kModeRGB || record.imageMode == kModeCMYK) EqualizeSaturationHsl(row, columns, table);
    if (record.imageMode == kModeLab) EqualizeChromaLab(row, columns, table);
  }
}

void EqualizationBand(const Rect16* band, FilterRecord* record, void*, void*) {
  InterleavedOperationBand(*band, *record, 3, &EqualizeRows, record);
}

int16_t EqualizationPassStart(FilterRecord& record) {
  record.outLoPlane = 0;
  record.outHiPlane = 2;
  return 0;
}

// One pass handles planes 0..2 together; CMYK's K is not touched.
int16_t EqualizationPassContinue(FilterRecord& record) { return SingleStepPass(record, &EqualizationBand); }

// 26 integers: hue then value of each point, keys 35262.., 'ept1'..'ep26'.
const DescriptorKey* EqualizerKeys() {
  static const auto keys = [] {
    std::array<DescriptorKey, 2 * kEqualizerPoints> list{};
    for (int32_t k = 0; k < 2 * kEqualizerPoints; ++k) {
      char alias[8] = {};
      std::snprintf(alias, sizeof alias, k < 9 ? "ept%d" : "ep%d", k + 1);
      list[size_t(k)] = {kFirstPointKey + uint32_t(k), FourCCOfText(alias)};
    }
    return list;
  }();
  return keys.data();
}

int16_t ReadEqualizerDescriptor(FilterRecord& record) {
  EqualizationSettings& s = EqualizationOf(record);
  double values[2 * kEqualizerPoints] = {};
  for (int32_t i = 0; i < kEqualizerPoints; ++i) {
    values[2 * i] = s.points[i].hue;
    values[2 * i + 1] = s.points[i].value;
  }
  if (const int16_t status = ReadDescriptorValues(record, {EqualizerKeys(), 2 * kEqualizerPoints}, values); status != 0)
    return status;
  EqualizerPoint read[kEqualizerPoints];
  for (int32_t i = 0; i < kEqualizerPoints; ++i)
    read[i] = {int16_t(int64_t(values[2 * i + 1])), int16_t(int64_t(values[2 * i]))};
  // A hue outside the table or a value outside its range changes nothing.
  if (EqualizerPointsValid(read)) std::memcpy(s.points, read, sizeof read);
  return 0;
}

int16_t WriteEqualizerDescriptor(FilterRecord& record) {
  const EqualizationSettings& s = EqualizationOf(record);
  double values[2 * kEqualizerPoints];
  for (int32_t i = 0; i < kEqualizerPoints; ++i) {
    values[2 * i] = s.points[i].hue;
    values[2 * i + 1] = s.points[i].value;
  }
  return WriteDescriptorValues(record, {EqualizerKeys(), 2 * kEqualizerPoints}, values);
}

int16_t ReadEqualizationFileRef(FilterRecord& record, FileSpec file) {
  return ReadEqualizationFile(file, EqualizationOf(record));
}

int16_t SetEqualizationFile(FilterRecord& record, const intptr_t* data) {
  return SetParameterFile(record, data, {&ReadEqualizationFileRef, &RerunEqualization, &WriteEqualizerDescriptor});
}

int16_t EqualizationParameters(FilterRecord& record);
int16_t StartEqualization(FilterRecord& record);

struct ColorEqualization {
  static constexpr int32_t kPiplId = kEqualizationPiplId;
  static constexpr int32_t kAboutString = 18036;
  using Settings = EqualizationSettings;
  static constexpr int32_t kVersion = kEqualizationVersion;
  static void Defaults(Settings& s) {
    s = Settings{};
    s.previewOn = 1;
  }
  static int16_t Parameters(FilterRecord& record) { return EqualizationParameters(record); }
  static int16_t Start(FilterRecord& record) { return StartEqualization(record); }
  static int16_t PassStart(FilterRecord& record) { return EqualizationPassStart(record); }
  static int16_t PassContinue(FilterRecord& record) { return EqualizationPassContinue(record); }
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    return SetEqualizationFile(record, data);
  }
};
const bool kEqualizationListed = ListFilter<ColorEqualization>();

// Only the Preview box carries over from one use to the next.
int16_t EqualizationParameters(FilterRecord& record) {
  if (const int16_t status = MakeFilterSettings<ColorEqualization>(record); status != 0) return status;
  EqualizationSettings& s = EqualizationOf(record);
  s.previewOn = s.previewOn != 0 ? 1 : 0;
  ResetEqualizerPoints(s);
  BuildEqualizerTable(s);
  return 0;
}

int16_t StartEqualization(FilterRecord& record) {
  EqualizationSettings& s = EqualizationOf(record);
  if (const int16_t status = ReadEqualizerDescriptor(record); status != 0) return status;
  if (const int16_t status = RerunEqualization(record); status != 0) return status;
  if (s.showDialog) {
    s.showDialog = 0;
    if (const int16_t code = RunEqualizationDialog(record); code != 0) return code;
    SaveFilterSettings(kEqualizationPiplId, kEqualizationVersion, &s, sizeof s);
  }
  return WriteEqualizerDescriptor(record);
}

}  // namespace

EqualizationSettings& EqualizationOf(FilterRecord& record) {
  return *static_cast<EqualizationSettings*>(record.parameters);
}

int16_t RerunEqualization(FilterRecord& record) {
  BuildEqualizerTable(EqualizationOf(record));
  return record.hostProc->RunFilter(&FilterEntryOf<ColorEqualization>);
}

}  // namespace lm::pixelfx
