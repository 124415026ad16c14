// Colour conversions of one pixel between image modes.
#include "host/image_color.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/host.h"

namespace lm::host {
namespace {

// The white of sRGB, D65.
constexpr double kWhiteX = 0.95047, kWhiteY = 1.0, kWhiteZ = 1.08883;

double Decode(uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Encode(double linear) {
  const double v = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return v;
}

uint8_t Byte(double unit) { return uint8_t(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }
uint8_t ClampByte(double value) { return uint8_t(std::lround(std::clamp(value, 0.0, 255.0))); }

constexpr double kDelta = 6.0 / 29.0;
double LabF(double t) { return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0; }
double LabFInverse(double f) { return f > kDelta ? f * f * f : 3 * kDelta * kDelta * (f - 4.0 / 29.0); }

uint16_t Word(uint8_t c) { return uint16_t(c * 257); }
// 255 is a whole turn, which is hue 0 again.
uint16_t Hue(uint8_t c) { return uint16_t((c * 65536 + 127) / 255); }

}  // namespace

bool LabToRgb(const uint8_t lab[3], uint8_t rgb[3]) {
  const double l = lab[0] / 2.55, a = lab[1] - 128.0, b = lab[2] - 128.0;
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  const double x = kWhiteX * LabFInverse(fx), y = kWhiteY * LabFInverse(fy), z = kWhiteZ * LabFInverse(fz);
  const double linear[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  // Quantised Lab of colours on sRGB's edge lands a little outside it.
  constexpr double kSlack = 0.004;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (linear[i] < -kSlack || linear[i] > 1 + kSlack) inside = false;
    rgb[i] = Byte(Encode(std::clamp(linear[i], 0.0, 1.0)));
  }
  return inside;
}

void RgbToLab(const uint8_t rgb[3], uint8_t lab[3]) {
  const double r = Decode(rgb[0]), g = Decode(rgb[1]), b = Decode(rgb[2]);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = LabF(x / kWhiteX), fy = LabF(y / kWhiteY), fz = LabF(z / kWhiteZ);
  lab[0] = ClampByte((116 * fy - 16) * 2.55);
  lab[1] = ClampByte(500 * (fx - fy) + 128);
  lab[2] = ClampByte(200 * (fy - fz) + 128);
}

void CmykToRgb(const uint8_t cmyk[4], uint8_t rgb[3]) {
  // Channel bytes are 255 - ink, so 255 - byte is the ink.
  const double k = 1 - cmyk[3] / 255.0;
  for (int i = 0; i < 3; ++i) rgb[i] = Byte((cmyk[i] / 255.0) * (1 - k));
}

void RgbToCmyk(const uint8_t rgb[3], uint8_t cmyk[4]) {
  const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
  const double k = 1 - std::max({r, g, b});
  cmyk[3] = Byte(1 - k);
  if (k >= 1) {
    cmyk[0] = cmyk[1] = cmyk[2] = 255;
    return;
  }
  const double unit[3] = {r, g, b};
  for (int i = 0; i < 3; ++i) cmyk[i] = Byte(1 - (1 - unit[i] - k) / (1 - k));
}

uint8_t RgbToGray(const uint8_t rgb[3]) { return ClampByte(0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]); }

void HslToRgb(const uint8_t hsl[3], uint8_t rgb[3]) {
  const HLSColor16 hls{uint16_t(Hue(hsl[0])), Word(hsl[1]), Word(hsl[2])};
  RGBColor16 out{};
  CurrentHost().procs().HLSToRGB(&hls, &out);
  rgb[0] = uint8_t(out.red >> 8), rgb[1] = uint8_t(out.green >> 8), rgb[2] = uint8_t(out.blue >> 8);
}

void HsbToRgb(const uint8_t hsb[3], uint8_t rgb[3]) {
  const HSVColor16 hsv{uint16_t(Hue(hsb[0])), Word(hsb[1]), Word(hsb[2])};
  RGBColor16 out{};
  CurrentHost().procs().HSVToRGB(&hsv, &out);
  rgb[0] = uint8_t(out.red >> 8), rgb[1] = uint8_t(out.green >> 8), rgb[2] = uint8_t(out.blue >> 8);
}

int16_t ModeChannelCount(int32_t mode) {
  static constexpr int16_t kCounts[] = {1, 1, 1, 3, 4, 3, 3, 1, 1, 3, 2, 6};
  return mode >= 0 && mode < int32_t(std::size(kCounts)) ? kCounts[mode] : 0;
}

bool ModePixelToRgb(int32_t mode, const uint8_t* c, const uint8_t* table, uint8_t rgb[3]) {
  switch (mode) {
    case 0: rgb[0] = rgb[1] = rgb[2] = c[0] ? 0 : 255; return true;
    case 2:
    case 8:
      if (table) {
        rgb[0] = table[c[0]], rgb[1] = table[256 + c[0]], rgb[2] = table[512 + c[0]];
        return true;
      }
      [[fallthrough]];
    case 1:
    case 7:
    case 10:
    case 11:
      // Channels without colours of their own show their first channel as grey.
      rgb[0] = rgb[1] = rgb[2] = c[0];
      return true;
    case 3: rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2]; return true;
    case 4: CmykToRgb(c, rgb); return true;
    case 5: HslToRgb(c, rgb); return true;
    case 6: HsbToRgb(c, rgb); return true;
    case 9: LabToRgb(c, rgb); return true;
    default: return false;
  }
}

}  // namespace lm::host
