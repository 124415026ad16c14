#include "pixelkit/colour_conversions.h"

#include <algorithm>
#include <cstdlib>

#include "pixelkit/accelerated.h"

namespace lm::pixelkit {

void RgbToHsl(int16_t r, int16_t g, int16_t b, uint16_t* hue, uint16_t* sat, uint16_t* light) {
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  const int32_t l = (max + min) >> 1;
  *light = uint16_t(l);
  const int32_t d = max - min;
  if (d == 0) {
    *sat = 0;
    return;
  }
  const int32_t s = l < 128 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
  *sat = uint16_t(std::clamp(s, 0, 255));
  int32_t h;
  if (r == max) {
    h = (g - b) * 60 / d;
  } else if (g == max) {
    h = (b - r) * 60 / d + 120;
  } else {
    h = (r - g) * 60 / d + 240;
  }
  if (h > 359) h -= 360;
  if (h < 0) h += 360;
  *hue = uint16_t(h);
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

void HslToRgb(int16_t hue, int16_t sat, uint16_t light, uint16_t* r, uint16_t* g, uint16_t* b) {
  if (sat == 0) {
    *r = *g = *b = light;
    return;
  }
  const int32_t l = light;
  const int32_t m2 = l <= 127 ? l * (sat + 255) / 255 : l + sat - l * sat / 255;
  const int32_t m1 = 2 * l - m2;
  *r = uint16_t(HueToComponent(int16_t(m1), int16_t(m2), int16_t(hue + 120)));
  *g = uint16_t(HueToComponent(int16_t(m1), int16_t(m2), hue));
  *b = uint16_t(HueToComponent(int16_t(m1), int16_t(m2), int16_t(hue - 120)));
}

void LabToLch16(const uint8_t* lab, uint16_t* lch) {
  const int32_t da = int32_t(lab[1]) - 128;
  const int32_t db = int32_t(lab[2]) - 128;
  const int32_t A = std::abs(da), B = std::abs(db);
  int32_t h;
  if (da == 0) {
    h = db == 0 ? 0 : db > 0 ? 16384 : 49152;
  } else if (db == 0) {
    h = da > 0 ? 0 : 32768;
  } else {
    h = A <= B ? 16384 - A * 8192 / B : B * 8192 / A;
    if (da > 0 && db < 0) {
      h = 65536 - h;
    } else if (da < 0 && db > 0) {
      h = 32768 - h;
    } else if (da < 0 && db < 0) {
      h += 32768;
    }
  }
  lch[0] = uint16_t(h);
  lch[1] = uint16_t(std::min(std::max(A, B), 127) * 65535 >> 7);
  lch[2] = uint16_t(int32_t(lab[0]) * 65535 / 255);
}

void LchToLab16(const uint16_t* lch, uint8_t* lab) {
  const int32_t hue = lch[0], chroma = lch[1];
  int32_t f = hue;
  if (f > 32768) f = 65536 - f;
  if (f > 16384) f = 32768 - f;
  int32_t a, b;
  if (f <= 8192) {
    a = chroma;
    b = chroma * f / 8192;
  } else {
    b = chroma;
    a = chroma * (16384 - f) / 8192;
  }
  if (hue >= 49152) {
    b = -b;
  } else if (hue >= 32768) {
    a = -a;
    b = -b;
  } else if (hue >= 16384) {
    a = -a;
  }
  lab[0] = uint8_t(int32_t(lch[2]) * 255 / 65535);
  lab[1] = uint8_t(std::min(a * 128 / 65535 + 128, 255));
  lab[2] = uint8_t(std::min(b * 128 / 65535 + 128, 255));
}

void LabToLch(uint8_t L, uint8_t a, uint8_t b, uint16_t* hue, uint16_t* chroma, uint16_t* lightness) {
  const uint8_t lab[3] = {L, a, b};
  uint16_t lch[3];
  LabToLch16(lab, lch);
  *hue = uint16_t((int64_t(lch[0]) * 360 + 32768) / 65535);
  *chroma = uint16_t((int32_t(lch[1]) * 255 + 32768) / 65535);
  *lightness = uint16_t((int32_t(lch[2]) * 255 + 32768) / 65535);
}

void LchToLab(int16_t hue, int16_t chroma, int16_t lightness, uint16_t* L, uint16_t* a, uint16_t* b) {
  const uint16_t lch[3] = {uint16_t((int32_t(hue) * 65535 + 180) / 360),
                           uint16_t((int32_t(chroma) * 65535 + 128) / 255),
                           uint16_t((int32_t(lightness) * 65535 + 128) / 255)};
  uint8_t lab[3];
  LchToLab16(lch, lab);
  *L = lab[0];
  *a = lab[1];
  *b = lab[2];
}

namespace {

// The first three bytes of each pixel set to their (max + min) / 2; the
// bytes after them up to the pixel's size copied.
void DesaturatePixels(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                      int32_t dstRowBytes, int32_t pixelBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = src + ptrdiff_t(r) * srcRowBytes;
    uint8_t* out = dst + ptrdiff_t(r) * dstRowBytes;
    for (int32_t c = 0; c < columns; ++c, in += pixelBytes, out += pixelBytes) {
      const uint8_t gray = uint8_t((std::max({in[0], in[1], in[2]}) + std::min({in[0], in[1], in[2]})) >> 1);
      out[0] = out[1] = out[2] = gray;
      for (int32_t k = 3; k < pixelBytes; ++k) out[k] = in[k];
    }
  }
}

}  // namespace

void DesaturateRgb(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                   int32_t dstRowBytes) {
  if (DoneByHost(&AcceleratorService::DesaturateRgb, rows, columns, src, srcRowBytes, dst, dstRowBytes)) return;
  DesaturatePixels(rows, columns, src, srcRowBytes, dst, dstRowBytes, 3);
}

void DesaturateCmyk(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                    int32_t dstRowBytes) {
  if (DoneByHost(&AcceleratorService::DesaturateCmyk, rows, columns, src, srcRowBytes, dst, dstRowBytes)) return;
  DesaturatePixels(rows, columns, src, srcRowBytes, dst, dstRowBytes, 4);
}

}  // namespace lm::pixelkit
