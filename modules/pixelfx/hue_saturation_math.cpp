// Hue/Saturation's arithmetic: the hue shift table from the seven bands
// and the per-pixel adjustment and Colorize in the integer colour forms of
// the pixel library, whose rounding is part of the result.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hue_saturation.h"
#include "pixelkit/colour_conversions.h"

namespace lm::pixelfx {
namespace {

int32_t WrapHue(int32_t h) { return h >= 360 ? h - 360 : h < 0 ? h + 360 : h; }
int32_t Clamp255(int32_t v) { return std::clamp(v, 0, 255); }
bool IsNoShift(const HslShift& e) { return e.hue == 0 && e.saturation == 0 && e.lightness == 0; }

// Bands from `first` with centres `spacing` apart, each falling off
// linearly to nothing `spacing` degrees either side of its centre.
void AddBands(HueSaturationSettings& s, const int32_t* bands, int32_t count, int32_t spacing) {
  for (int32_t n = 0; n < count; ++n) {
    const HslShift& band = s.bands[bands[n]];
    const int32_t centre = n * spacing;
    for (int32_t i = 0; i < 2 * spacing; ++i) {
      int32_t h = centre - spacing + i;
      if (h < 0) h += 360;
      const double w = (spacing - std::abs(i - spacing)) / double(spacing);
      HslShift& e = s.table[h];
      e.hue = int16_t(WrapHue(int32_t(std::trunc(e.hue + band.hue * w))));
      e.saturation = int16_t(std::trunc(e.saturation + band.saturation * w));
      e.lightness = int16_t(std::trunc(e.lightness + band.lightness * w));
    }
  }
}

void AdjustPixelsHsl(const HueSaturationSettings& s, const uint8_t* in, uint8_t* out) {
  uint16_t h = 0, sat = 0, l = 0;
  pixelkit::RgbToHsl(in[0], in[1], in[2], &h, &sat, &l);
  if (sat == 0) {
    out[0] = out[1] = out[2] = uint8_t(Clamp255(l + s.bands[0].lightness));
    return;
  }
  const HslShift& e = s.table[h];
  // The integer colour forms do not give every colour back: a hue that
  // nothing shifts keeps the pixel as it came.
  if (IsNoShift(e)) {
    std::copy(in, in + 3, out);
    return;
  }
  const int32_t h2 = WrapHue(h + e.hue);
  uint16_t r = 0, g = 0, b = 0;
  pixelkit::HslToRgb(int16_t(h2), int16_t(Clamp255(sat + e.saturation)), uint16_t(Clamp255(l + e.lightness)), &r, &g,
                     &b);
  out[0] = uint8_t(r);
  out[1] = uint8_t(g);
  out[2] = uint8_t(b);
}

void WriteLab(int32_t hue, int32_t chroma, int32_t lightness, uint8_t* out) {
  uint16_t L = 0, a = 0, b = 0;
  pixelkit::LchToLab(int16_t(hue), int16_t(chroma), int16_t(lightness), &L, &a, &b);
  out[0] = uint8_t(L);
  out[1] = uint8_t(a);
  out[2] = uint8_t(b);
}

// The chroma and lightness shifts come from the entry of the shifted hue.
void AdjustPixelsLch(const HueSaturationSettings& s, const uint8_t* in, uint8_t* out) {
  uint16_t h = 0, chroma = 0, l = 0;
  pixelkit::LabToLch(in[0], in[1], in[2], &h, &chroma, &l);
  if (chroma == 0) {
    out[0] = uint8_t(Clamp255(l + s.bands[0].lightness));
    out[1] = out[2] = 128;
    return;
  }
  const int32_t h2 = WrapHue(h % 360 + s.table[h % 360].hue);
  const HslShift& e = s.table[h2];
  if (h2 == int32_t(h % 360) && IsNoShift(e)) {
    std::copy(in, in + 3, out);
    return;
  }
  WriteLab(h2, Clamp255(chroma + e.saturation), Clamp255(l + e.lightness), out);
}

void ColorizePixelsHsl(const HueSaturationSettings& s, const uint8_t* in, uint8_t* out) {
  uint16_t h = 0, sat = 0, l = 0;
  pixelkit::RgbToHsl(in[0], in[1], in[2], &h, &sat, &l);
  uint16_t r = 0, g = 0, b = 0;
  pixelkit::HslToRgb(s.colorizeHue, s.colorizeSaturation, uint16_t(Clamp255(l + s.colorizeLightness)), &r, &g, &b);
  out[0] = uint8_t(r);
  out[1] = uint8_t(g);
  out[2] = uint8_t(b);
}

void ColorizePixelsLch(const HueSaturationSettings& s, const uint8_t* in, uint8_t* out) {
  uint16_t h = 0, chroma = 0, l = 0;
  pixelkit::LabToLch(in[0], in[1], in[2], &h, &chroma, &l);
  WriteLab(s.colorizeHue, s.colorizeSaturation, Clamp255(l + s.colorizeLightness), out);
}

}  // namespace

int16_t BandHueLimit(int32_t band, int16_t imageMode) {
  if (band == 0) return 180;
  return imageMode == kModeLab ? 90 : 60;
}

bool HueSaturationInRange(const HueSaturationSettings& s, int16_t imageMode) {
  auto within = [](int32_t v, int32_t limit) { return v >= -limit && v <= limit; };
  for (int32_t b = 0; b < kHueBands; ++b) {
    const HslShift& band = s.bands[b];
    if (!within(band.hue, BandHueLimit(b, imageMode)) || !within(band.saturation, 255) || !within(band.lightness, 255))
      return false;
  }
  return s.band >= 0 && s.band < kHueBands && within(s.colorizeHue, 180) && s.colorizeSaturation >= 0 &&
         s.colorizeSaturation <= 255 && within(s.colorizeLightness, 255);
}

void BuildHueShiftTable(HueSaturationSettings& s, int16_t imageMode) {
  std::fill(std::begin(s.table), std::end(s.table), s.bands[0]);
  if (imageMode == kModeRGB || imageMode == kModeCMYK) {
    constexpr int32_t kRgbBands[] = {1, 2, 3, 4, 5, 6};
    AddBands(s, kRgbBands, 6, 60);
  } else if (imageMode == kModeLab) {
    constexpr int32_t kLabBands[] = {6, 2, 3, 5};  // Magentas, Yellows, Greens, Blues
    AddBands(s, kLabBands, 4, 90);
  }
}

void AdjustHueSaturation(const HueSaturationSettings& s, int16_t imageMode, int32_t rows, int32_t columns,
                         const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                         int32_t destinationRowBytes) {
  const bool lab = imageMode == kModeLab;
  void (*pixel)(const HueSaturationSettings&, const uint8_t*, uint8_t*) =
      s.colorize != 0 ? (lab ? &ColorizePixelsLch : &ColorizePixelsHsl) : (lab ? &AdjustPixelsLch : &AdjustPixelsHsl);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = source + ptrdiff_t(r) * sourceRowBytes;
    uint8_t* out = destination + ptrdiff_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) pixel(s, in + 3 * c, out + 3 * c);
  }
}

}  // namespace lm::pixelfx
