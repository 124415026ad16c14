// Colour conversions with 16-bit components (0..65535). A hue of 65536 is one
// full turn, so hue 0 is red, 21845 green and 43691 blue.
#include <algorithm>
#include <cmath>

#include "color_units.h"
#include "maths_internal.h"

namespace lm::host {
namespace {

// `turns` is 0..1.
uint16_t HueWord(double turns) { return uint16_t(RoundedNonNegative(turns * 65536.0) & 0xFFFF); }

// The hue of an RGB colour in turns (0..1) from its largest and smallest part.
double HueTurns(double r, double g, double b, double max, double min) {
  const double d = max - min;
  if (d <= 0) return 0;
  double sixths;
  if (max == r)
    sixths = (g - b) / d;
  else if (max == g)
    sixths = (b - r) / d + 2;
  else
    sixths = (r - g) / d + 4;
  if (sixths < 0) sixths += 6;
  return sixths / 6;
}

// The RGB colour of a hue at full saturation and value, scaled to `chroma`
// and raised by `lift`.
RGBColor16 FromHue(uint16_t hue, double chroma, double lift) {
  // The primaries and secondaries are not whole hue words; a hue within one
  // word of them is taken as exact so that they convert back unchanged.
  double sixths = hue / 65536.0 * 6;  // 0 <= sixths < 6
  const double nearest = double(RoundedNonNegative(sixths));
  if (std::fabs(sixths - nearest) < 6 / 65536.0) sixths = nearest == 6 ? 0 : nearest;
  // The distance past the last even sixth: the difference is exact.
  const double pastEven = sixths - 2 * double(int(sixths / 2));
  const double x = chroma * (1 - std::fabs(pastEven - 1));
  double r = 0, g = 0, b = 0;
  switch (int(sixths)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  return RGBColor16{ColorComponent(r + lift), ColorComponent(g + lift), ColorComponent(b + lift)};
}

void HostRGBToHSV(const RGBColor16* rgb, HSVColor16* out) {
  const double r = ColorUnit(rgb->red), g = ColorUnit(rgb->green), b = ColorUnit(rgb->blue);
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  out->hue = HueWord(HueTurns(r, g, b, max, min));
  out->saturation = ColorComponent(max > 0 ? (max - min) / max : 0);
  out->value = ColorComponent(max);
}

void HostHSVToRGB(const HSVColor16* hsv, RGBColor16* out) {
  const double v = ColorUnit(hsv->value), chroma = v * ColorUnit(hsv->saturation);
  *out = FromHue(hsv->hue, chroma, v - chroma);
}

void HostRGBToHLS(const RGBColor16* rgb, HLSColor16* out) {
  const double r = ColorUnit(rgb->red), g = ColorUnit(rgb->green), b = ColorUnit(rgb->blue);
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double l = (max + min) / 2, d = max - min;
  out->hue = HueWord(HueTurns(r, g, b, max, min));
  out->saturation = ColorComponent(d > 0 ? d / (1 - std::fabs(2 * l - 1)) : 0);
  out->lightness = ColorComponent(l);
}

void HostHLSToRGB(const HLSColor16* hls, RGBColor16* out) {
  const double l = ColorUnit(hls->lightness);
  const double chroma = (1 - std::fabs(2 * l - 1)) * ColorUnit(hls->saturation);
  *out = FromHue(hls->hue, chroma, l - chroma / 2);
}

// The simple conversion with all the grey taken into black.
void HostRGBToCMYK(const RGBColor16* rgb, CMYKColor16* out) {
  const double r = ColorUnit(rgb->red), g = ColorUnit(rgb->green), b = ColorUnit(rgb->blue);
  const double k = 1 - std::max({r, g, b});
  if (k >= 1) {
    *out = CMYKColor16{0, 0, 0, 65535};
    return;
  }
  *out = CMYKColor16{ColorComponent((1 - r - k) / (1 - k)), ColorComponent((1 - g - k) / (1 - k)),
                     ColorComponent((1 - b - k) / (1 - k)), ColorComponent(k)};
}

}  // namespace

void InstallColorProcs(HostProcs& procs) {
  procs.RGBToHSV = HostRGBToHSV;
  procs.HSVToRGB = HostHSVToRGB;
  procs.RGBToHLS = HostRGBToHLS;
  procs.HLSToRGB = HostHLSToRGB;
  procs.RGBToCMYK = HostRGBToCMYK;
  InstallColorRecordProcs(procs);
  InstallGamutProcs(procs);
}

}  // namespace lm::host
