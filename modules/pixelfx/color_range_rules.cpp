#include "color_range_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sdk/host_services.h"
#include "sdk/services/image_mode_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

// The distance of v to the pair (low, high); an empty pair (low above
// high) measures from low below it and from high above it.
int32_t RangeDistance(int32_t v, uint8_t low, uint8_t high) {
  if (v < low) return low - v;
  if (v > high) return v - high;
  return 0;
}

uint8_t RangedStrength(int32_t c0, int32_t c1, int32_t c2, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  const int32_t d = std::max({RangeDistance(c0, ranges[0], ranges[1]), RangeDistance(c1, ranges[2], ranges[3]),
                              RangeDistance(c2, ranges[4], ranges[5])});
  return falloff[d];
}

// Runs `strength(pixel)` over every pixel of `step` bytes.
template <typename Strength>
void ColorRangeEachPixel(const RangeArea& area, int32_t step, Strength strength) {
  for (int32_t r = 0; r < area.rows; ++r) {
    const uint8_t* in = area.source + ptrdiff_t(r) * area.sourceRowBytes;
    uint8_t* out = area.destination + ptrdiff_t(r) * area.destinationRowBytes;
    for (int32_t c = 0; c < area.columns; ++c, in += step) out[c] = strength(in);
  }
}

void SelectByRangesStep(const RangeArea& area, int32_t step, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  ColorRangeEachPixel(area, step, [&](const uint8_t* p) { return RangedStrength(p[0], p[1], p[2], ranges, falloff); });
}

void SelectHueStep(int16_t select, const RangeArea& area, int32_t step) {
  ColorRangeEachPixel(area, step, [select](const uint8_t* p) { return HueStrength(select, p[0], p[1], p[2]); });
}

void SelectHuePalette(int16_t select, const RangeArea& area, RangePalette palette) {
  ColorRangeEachPixel(area, 1, [select, palette](const uint8_t* p) {
    return HueStrength(select, palette[*p], palette[256 + *p], palette[512 + *p]);
  });
}

bool IsHue(int16_t select) { return select >= kSelectReds && select <= kSelectMagentas; }
bool IsTone(int16_t select) { return select >= kSelectHighlights && select <= kSelectShadows; }

// The tone range in all three pairs (Lab: L only) and the tone falloff.
struct ColorRangeTone {
  ColorRanges ranges;
  uint8_t falloff[256];
  ColorRangeTone(int16_t select, bool lightnessOnly) {
    ToneRange(select, &ranges[0], &ranges[1]);
    for (int k = 1; k < 3; ++k) {
      ranges[2 * k] = lightnessOnly ? 0 : ranges[0];
      ranges[2 * k + 1] = lightnessOnly ? 255 : ranges[1];
    }
    BuildFalloffTable(falloff, kToneFuzziness);
  }
};

void MarkOutOfGamut(PixelConverter test, const RangeArea& area) {
  if (test == nullptr) return;
  test(area.rows, area.columns, area.source, area.sourceRowBytes, 3, 1, area.destination, area.destinationRowBytes, 1,
       1);
}

}  // namespace

void BuildFalloffTable(uint8_t (&table)[256], int32_t fuzziness) {
  const int32_t f = std::clamp<int32_t>(fuzziness, 0, kMaxFuzziness);
  table[0] = 255;
  for (int32_t d = 1; d < 256; ++d) {
    if (d > f) {
      table[d] = 0;
      continue;
    }
    const double x = double(d + d) / double(f);
    table[d] = uint8_t(int32_t(std::exp(-(x * x)) * 255.0 + 0.5));
  }
}

void ClearTable256(uint8_t (&table)[256]) { std::fill(std::begin(table), std::end(table), uint8_t(0)); }

void BuildGrayLevelTable(uint8_t (&table)[256], const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  for (int32_t v = 0; v < 256; ++v) table[v] = falloff[RangeDistance(v, ranges[0], ranges[1])];
}

bool ToneRange(int16_t select, uint8_t* low, uint8_t* high) {
  switch (select) {
    case kSelectHighlights: *low = 190, *high = 255; return true;
    case kSelectMidtones: *low = 104, *high = 152; return true;
    case kSelectShadows: *low = 0, *high = 66; return true;
    default: return false;
  }
}

void SelectByRanges(const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  SelectByRangesStep(area, 3, ranges, falloff);
}

void SelectByRanges4(const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  SelectByRangesStep(area, 4, ranges, falloff);
}

void SelectByRangesPalette(const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256],
                           RangePalette palette) {
  ColorRangeEachPixel(area, 1, [&](const uint8_t* p) {
    return RangedStrength(palette[*p], palette[256 + *p], palette[512 + *p], ranges, falloff);
  });
}

uint8_t HueStrength(int16_t select, int32_t r, int32_t g, int32_t b) {
  int32_t x = 0;
  switch (select) {
    case kSelectReds: x = r - std::max(g, b); break;
    case kSelectYellows: x = std::min(r, g) - b; break;
    case kSelectGreens: x = g - std::max(r, b); break;
    case kSelectCyans: x = std::min(g, b) - r; break;
    case kSelectBlues: x = b - std::max(r, g); break;
    case kSelectMagentas: x = std::min(r, b) - g; break;
    default: return 0;
  }
  return uint8_t(std::clamp(x, 0, 255));
}

uint8_t LabHueStrength(int16_t select, int32_t a, int32_t b) {
  const int32_t da = a - 128;
  const int32_t db = b - 128;
  int32_t x = 0;
  switch (select) {
    case kSelectYellows: x = db - std::abs(da); break;
    case kSelectGreens: x = -da - std::abs(db); break;
    case kSelectBlues: x = -db - std::abs(da); break;
    case kSelectMagentas: x = da - std::abs(db); break;
    default: return 0;
  }
  const double value = double(x) * 255.0 / 127.0;
  if (value > 255.0) return 255;
  if (value < 0.0) return 0;
  return uint8_t(int32_t(value));
}

bool HasColorRangeRule(int16_t imageMode, int16_t select) {
  switch (imageMode) {
    case kRangeModeGray:
    case kRangeModeDuotone: return select == kSelectSampled || IsTone(select);
    case kRangeModeIndexed:
    case kRangeModeRGB: return select >= kSelectSampled && select <= kSelectOutOfGamut;
    case kRangeModeCMYK: return select >= kSelectSampled && select <= kSelectShadows;
    case kRangeModeLab:
      return select >= kSelectSampled && select <= kSelectOutOfGamut && select != kSelectReds && select != kSelectCyans;
    default: return false;
  }
}

void SelectIndexed(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256],
                   RangePalette palette) {
  if (select == kSelectSampled) {
    SelectByRangesPalette(area, ranges, falloff, palette);
  } else if (IsHue(select)) {
    SelectHuePalette(select, area, palette);
  } else if (IsTone(select)) {
    const ColorRangeTone tone(select, false);
    SelectByRangesPalette(area, tone.ranges, tone.falloff, palette);
  } else if (select == kSelectOutOfGamut) {
    // The host's gamut test takes colours, not indices: the palette's
    // colours are tested and each index looks its answer up.
    uint8_t colours[256 * 3];
    uint8_t outside[256];
    for (int32_t i = 0; i < 256; ++i) {
      for (int k = 0; k < 3; ++k) colours[3 * i + k] = palette[256 * k + i];
    }
    ClearTable256(outside);
    MarkOutOfGamut(Services().imageMode->MarkOutOfGamutRGB, {1, 256, colours, 768, outside, 256});
    ColorRangeEachPixel(area, 1, [&outside](const uint8_t* p) { return outside[*p]; });
  }
}

void SelectRGB(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  if (select == kSelectSampled) {
    SelectByRanges(area, ranges, falloff);
  } else if (IsHue(select)) {
    SelectHueStep(select, area, 3);
  } else if (IsTone(select)) {
    const ColorRangeTone tone(select, false);
    SelectByRanges(area, tone.ranges, tone.falloff);
  } else if (select == kSelectOutOfGamut) {
    MarkOutOfGamut(Services().imageMode->MarkOutOfGamutRGB, area);
  }
}

void SelectCMYK(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  if (select == kSelectSampled) {
    SelectByRanges(area, ranges, falloff);
  } else if (IsHue(select)) {
    SelectHueStep(select, area, 4);
  } else if (IsTone(select)) {
    const ColorRangeTone tone(select, false);
    SelectByRanges4(area, tone.ranges, tone.falloff);
  }
}

void SelectLab(int16_t select, const RangeArea& area, const ColorRanges& ranges, const uint8_t (&falloff)[256]) {
  if (select == kSelectSampled) {
    SelectByRanges(area, ranges, falloff);
  } else if (IsHue(select) && HasColorRangeRule(kRangeModeLab, select)) {
    ColorRangeEachPixel(area, 3, [select](const uint8_t* p) { return LabHueStrength(select, p[1], p[2]); });
  } else if (IsTone(select)) {
    const ColorRangeTone tone(select, true);
    SelectByRanges(area, tone.ranges, tone.falloff);
  } else if (select == kSelectOutOfGamut) {
    MarkOutOfGamut(Services().imageMode->MarkOutOfGamutLab, area);
  }
}

void UpdateSampledRanges(ColorRanges& ranges, const uint8_t (&sample)[3], int16_t tool) {
  for (int c = 0; c < 3; ++c) {
    uint8_t& low = ranges[2 * c];
    uint8_t& high = ranges[2 * c + 1];
    const uint8_t s = sample[c];
    if (tool == 1) {
      low = high = s;
    } else if (tool == 2) {
      low = std::min(low, s);
      high = std::max(high, s);
    } else if (tool == 3) {
      const int32_t middle = (low + high) / 2;
      if (s > middle) {
        high = std::min(high, s);
      } else {
        low = std::max(low, s);
      }
    }
  }
}

}  // namespace lm::pixelfx
