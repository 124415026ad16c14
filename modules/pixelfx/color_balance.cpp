// Color Balance: nine values (three tonal ranges by three colour axes)
// turned into one table per colour plane (RGB, CMYK) or into the a and b
// tone curves of each range (Lab, the range chosen by L), with a dialog.
#include "color_balance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "filter_base.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kColorBalanceVersion = 0x100;
constexpr DescriptorKey kColorBalanceKeys[] = {
    {35252, FourCC("clr1")}, {35253, FourCC("clr2")}, {35254, FourCC("clr3")}, {35255, FourCC("clr4")},
    {35256, FourCC("clr5")}, {35257, FourCC("clr6")}, {35258, FourCC("clr7")}, {35259, FourCC("clr8")},
    {35260, FourCC("clr9")}, {35261, FourCC("tone")},
};

bool IsBalanceValue(int32_t v) { return v >= -100 && v <= 100; }

// A low hump over the tonal scale: 0 at both ends, 21 in the middle.
const int32_t* ColorBalanceBump() {
  static const auto bump = [] {
    std::array<int32_t, 256> out{};
    double q[362];
    for (int32_t i = 0; i < 362; ++i) q[i] = std::trunc(std::sin(i / 361.0 * 3.14159265) * 32);
    for (int32_t v = 0; v < 256; ++v) {
      const int32_t k = int32_t(std::trunc(v * 361 / 255.0 - 0.5));
      out[size_t(v)] = int32_t(std::trunc((k + q[k]) * 0.707 - v));
    }
    return out;
  }();
  return bump.data();
}

// Midtones along a root (positive) or square (negative) curve, Shadows and
// Highlights along a stretched root or the hump, each shift proportional
// to the distance to its target.
void BuildChannelTable(double s, double m, double h, uint8_t* table) {
  const int32_t* bump = ColorBalanceBump();
  for (int32_t v = 0; v < 256; ++v) {
    const double x = v / 255.0;
    const double midtones = m >= 0 ? 255 * std::sqrt(x) : 255 * x * x;
    double shadows = 0;
    if (s > 0) {
      shadows = v + bump[v] * s / 100;
    } else {
      const double f = (255 - v) / 255.0 * (1 + std::fabs(s) / 150);
      shadows = 255 - 255 * (s == 0 ? f * f : std::sqrt(f));
    }
    const double highlights = h < 0 ? v + bump[v] * std::fabs(h) / 100 : 255 * std::sqrt(v / 255.0 * (1 + h / 150));
    const double dm = std::trunc(std::fabs(v - midtones) * m / 100);
    const double ds = std::trunc(std::fabs(v - shadows) * s / 100);
    const double dh = std::trunc(std::fabs(v - highlights) * h / 100);
    table[v] = uint8_t(std::clamp<double>(v + dm + ds + dh, 0, 255));
  }
}

// x -> 255 (x / 255)^e, e from 0.5 (-100) through 1 to 2 (+100).
void BuildLabCurve(int32_t value, uint8_t* table) {
  const double e = value < 0 ? (value + 100) / 200.0 + 0.5 : value / 100.0 + 1;
  for (int32_t x = 0; x < 256; ++x) table[x] = uint8_t(std::trunc(255 * std::pow(x / 255.0, e) + 0.5));
}

void MapPlaneThroughTable(int32_t rows, int32_t columns, const uint8_t* in, int32_t inRowBytes, uint8_t* out,
                          int32_t outRowBytes, const void* table) {
  pixelkit::MapBytesThroughTable(rows, columns, in, inRowBytes, out, outRowBytes, static_cast<const uint8_t*>(table));
}

void ColorBalanceBand(const Rect16* band, FilterRecord* record, void*, void*) {
  ColorBalanceSettings& s = ColorBalanceOf(*record);
  if (record->imageMode == kModeLab) {
    InterleavedOperationBand(*band, *record, 3, &ApplyColorBalanceLab, &s);
  } else {
    InterleavedOperationBand(*band, *record, 1, &MapPlaneThroughTable, s.channelTables[record->outLoPlane]);
  }
}

bool TakesColorBalance(int16_t mode) { return mode == kModeRGB || mode == kModeCMYK || mode == kModeLab; }

int16_t ReadColorBalanceDescriptor(FilterRecord& record, ColorBalanceSettings& s) {
  int32_t v[10];
  for (int32_t i = 0; i < 9; ++i) v[i] = s.values[i / 3][i % 3];
  v[9] = s.tone;
  double values[10];
  std::copy(v, v + 10, values);
  if (const int16_t status = ReadDescriptorValues(record, kColorBalanceKeys, values); status != 0) return status;
  for (int32_t i = 0; i < 10; ++i) v[i] = int32_t(int64_t(values[i]));
  if (!std::all_of(v, v + 9, IsBalanceValue) || v[9] < 0 || v[9] > 2) return 0;
  for (int32_t i = 0; i < 9; ++i) s.values[i / 3][i % 3] = int16_t(v[i]);
  s.tone = uint8_t(v[9]);
  return 0;
}

int16_t WriteColorBalanceDescriptor(FilterRecord& record, const ColorBalanceSettings& s) {
  double values[10];
  for (int32_t i = 0; i < 9; ++i) values[i] = s.values[i / 3][i % 3];
  values[9] = s.tone;
  return WriteDescriptorValues(record, kColorBalanceKeys, values);
}

struct ColorBalance {
  static constexpr int32_t kPiplId = 17030;
  static constexpr int32_t kAboutString = 18027;
  // Its own Parameters make the block; a run that Prepare starts shows no dialog.
  using Settings = ColorBalanceSettings;

  // The stored block is read at every use, but only its Preview box is kept.
  static int16_t Parameters(FilterRecord& record) {
    bool made = false;
    if (const int16_t status = EnsureSettingsBlock(record, sizeof(ColorBalanceSettings), &made); status != 0)
      return status;
    ColorBalanceSettings& s = ColorBalanceOf(record);
    if (!LoadFilterSettings(kPiplId, kColorBalanceVersion, &s, sizeof s) || s.previewOn > 1) s.previewOn = 1;
    std::memset(s.values, 0, sizeof s.values);
    s.tone = 1;
    for (auto& table : s.channelTables)
      for (int32_t i = 0; i < 256; ++i) table[i] = uint8_t(i);
    s.showDialog = 1;
    return 0;
  }
  // HSL and HSB, which the PiPL offers, have no colour axes to balance.
  static int16_t Start(FilterRecord& record) {
    if (!TakesColorBalance(record.imageMode)) return kFilterBadMode;
    ColorBalanceSettings& s = ColorBalanceOf(record);
    if (const int16_t status = ReadColorBalanceDescriptor(record, s); status != 0) return status;
    BuildColorBalanceTablesFor(s, record.imageMode);
    if (const int16_t status = RerunColorBalance(record); status != 0) return status;
    if (!s.showDialog) return 0;
    s.showDialog = 0;
    if (const int16_t code = RunColorBalanceDialog(record); code != 0) return code;
    SaveFilterSettings(kPiplId, kColorBalanceVersion, &s, sizeof s);
    return WriteColorBalanceDescriptor(record, s);
  }
  static int16_t PassStart(FilterRecord& record) {
    record.outLoPlane = 0;
    record.outHiPlane = record.imageMode == kModeLab ? 2 : 0;
    return 0;
  }
  // RGB and CMYK: planes 0, 1 and 2 in turn (CMYK's black is never
  // touched); Lab: one interleaved step.
  static int16_t PassContinue(FilterRecord& record) {
    if (record.imageMode == kModeLab) return SingleStepPass(record, &ColorBalanceBand);
    const int16_t plane = record.outLoPlane;
    const int16_t status = SingleStepPass(record, &ColorBalanceBand);
    if (status != 0 || plane >= 2) return status;
    record.outRect = record.inRect = record.hostProc->workRect;
    record.outLoPlane = record.outHiPlane = record.inLoPlane = record.inHiPlane = int16_t(plane + 1);
    return 0;
  }
  // Nine values in the block's order; a value outside -100..100 refuses the block.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 18);
    if (block == nullptr) return 0;
    int16_t values[9];
    std::memcpy(values, block, sizeof values);
    if (!std::all_of(values, values + 9, [](int16_t v) { return IsBalanceValue(v); })) return 0;
    ColorBalanceSettings& s = ColorBalanceOf(record);
    std::memcpy(s.values, values, sizeof values);
    return WriteColorBalanceDescriptor(record, s);
  }
};
const bool kColorBalanceListed = ListFilter<ColorBalance>();

}  // namespace

ColorBalanceSettings& ColorBalanceOf(FilterRecord& record) {
  return *static_cast<ColorBalanceSettings*>(record.parameters);
}

void BuildColorBalanceTablesFor(ColorBalanceSettings& s, int16_t imageMode) {
  if (imageMode == kModeRGB || imageMode == kModeCMYK) {
    for (int32_t c = 0; c < 3; ++c)
      BuildChannelTable(s.values[0][c], s.values[1][c], s.values[2][c], s.channelTables[c]);
  } else if (imageMode == kModeLab) {
    for (int32_t range = 0; range < kColorBalanceRanges; ++range) {
      BuildLabCurve(s.values[range][0], s.labTables[range]);
      BuildLabCurve(s.values[range][1], s.labTables[3 + range]);
    }
  }
}

// L copied; a and b through the tables of L's range (no blending between ranges).
void ApplyColorBalanceLab(int32_t rows, int32_t columns, const uint8_t* in, int32_t inRowBytes, uint8_t* out,
                          int32_t outRowBytes, const void* data) {
  // The row callback's data is the settings this filter passed in.
  const auto& s = *static_cast<const ColorBalanceSettings*>(data);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* i = in + ptrdiff_t(r) * inRowBytes;
    uint8_t* o = out + ptrdiff_t(r) * outRowBytes;
    for (int32_t c = 0; c < columns; ++c, i += 3, o += 3) {
      const int32_t range = i[0] < 96 ? 0 : i[0] < 160 ? 1 : 2;
      o[0] = i[0];
      o[1] = s.labTables[range][i[1]];
      o[2] = s.labTables[3 + range][i[2]];
    }
  }
}

int16_t RerunColorBalance(FilterRecord& record) { return record.hostProc->RunFilter(&FilterEntryOf<ColorBalance>); }

}  // namespace lm::pixelfx
