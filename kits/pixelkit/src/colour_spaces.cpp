// The colour-space conversions, in integers with truncating division.
#include "pixelkit/colour_spaces.h"

#include <algorithm>
#include <cstdlib>

namespace lm::pixelkit {

void RgbToHsl(int16_t r, int16_t g, int16_t b, int16_t* hue, int16_t* saturation, int16_t* lightness) {
  const int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
  *lightness = int16_t((max + min) / 2);
  if (max == min) {
    *saturation = 0;
    return;
  }
  const int32_t d = max - min;
  const int32_t s = *lightness < 128 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
  int32_t h = 0;
  if (r == max) {
    h = (g - b) * 60 / d;
  } else if (g == max) {
    h = (b - r) * 60 / d + 120;
  } else {
    h = (r - g) * 60 / d + 240;
  }
  if (h > 359) h -= 360;
  if (h < 0) h += 360;
  *hue = int16_t(h);
  *saturation = int16_t(std::clamp(s, 0, 255));
}

int16_t HueToComponent(int16_t m1, int16_t m2, int16_t hue) {
  int32_t h = hue;
  if (h > 360) h -= 360;
  if (h < 0) h += 360;
  if (h < 60) return int16_t(m1 + (m2 - m1) * h / 60);
  if (h < 180) return m2;
  if (h < 240) return int16_t(m1 + (m2 - m1) * (240 - h) / 60);
  return m1;
}

void HslToRgb(int16_t hue, int16_t saturation, int16_t lightness, int16_t* r, int16_t* g, int16_t* b) {
  if (saturation == 0) {
    *r = *g = *b = lightness;
    return;
  }
  const int32_t m2 =
      lightness <= 127 ? lightness * (saturation + 255) / 255 : lightness + saturation - lightness * saturation / 255;
  const int32_t m1 = 2 * lightness - m2;
  *r = HueToComponent(int16_t(m1), int16_t(m2), int16_t(hue + 120));
  *g = HueToComponent(int16_t(m1), int16_t(m2), hue);
  *b = HueToComponent(int16_t(m1), int16_t(m2), int16_t(hue - 120));
}

void LabToLch(uint8_t l, uint8_t a, uint8_t b, int16_t* hue, int16_t* chroma, int16_t* lightness) {
  const int32_t a1 = a - 128, b1 = b - 128;
  const int32_t aa = std::abs(a1), bb = std::abs(b1);
  int32_t angle = 0;
  if (a1 == 0) {
    angle = b1 > 0 ? 16384 : b1 < 0 ? 49152 : 0;
  } else if (b1 == 0) {
    angle = a1 > 0 ? 0 : 32768;
  } else {
    const int32_t t = aa <= bb ? 16384 - aa * 8192 / bb : bb * 8192 / aa;
    if (a1 > 0) {
      angle = b1 > 0 ? t : 65536 - t;
    } else {
      angle = b1 > 0 ? 32768 - t : 32768 + t;
    }
  }
  const int32_t chroma16 = (std::min(std::max(aa, bb), 127) * 65535) >> 7;
  const int32_t l16 = l * 65535 / 255;
  *hue = int16_t((int64_t(angle) * 360 + 32768) / 65535);
  *chroma = int16_t((int64_t(chroma16) * 255 + 32768) / 65535);
  *lightness = int16_t((int64_t(l16) * 255 + 32768) / 65535);
}

void LchToLab(int16_t hue, int16_t chroma, int16_t lightness, int16_t* l, int16_t* a, int16_t* b) {
  const auto angle = int32_t(uint16_t((int32_t(hue) * 65535 + 180) / 360));
  const int32_t chroma16 = (int32_t(chroma) * 65535 + 128) / 255;
  const int32_t l16 = (int32_t(lightness) * 65535 + 128) / 255;
  int32_t v = angle;
  if (v > 32768) v = 65536 - v;
  if (v > 16384) v = 32768 - v;
  int32_t aSide = 0, bSide = 0;
  if (v > 8192) {
    bSide = chroma16;
    aSide = chroma16 * (16384 - v) / 8192;
  } else {
    aSide = chroma16;
    bSide = chroma16 * v / 8192;
  }
  if (angle >= 49152) {
    bSide = -bSide;
  } else if (angle >= 32768) {
    aSide = -aSide;
    bSide = -bSide;
  } else if (angle >= 16384) {
    aSide = -aSide;
  }
  *l = int16_t(l16 * 255 / 65535);
  *a = int16_t(std::min(aSide * 128 / 65535 + 128, 255));
  *b = int16_t(std::min(bSide * 128 / 65535 + 128, 255));
}

}  // namespace lm::pixelkit
