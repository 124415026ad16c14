// Integer colour arithmetic of the pixel library: RGB to and from an HSL of
// hue 0..359 and saturation and lightness 0..255, Lab bytes to and from a
// hue, chroma and lightness form (chroma the larger offset from neutral,
// hue piecewise linear in each eighth of the circle), and desaturation of
// interleaved pixels. The rounding of each routine is part of its result.
#pragma once

#include <cstdint>

namespace lm::pixelkit {

// A gray (r = g = b) gives saturation 0 and leaves *hue as it was.
void RgbToHsl(int16_t r, int16_t g, int16_t b, uint16_t* hue, uint16_t* sat, uint16_t* light);
// One component of the HSL-to-RGB conversion; hue in -360..720.
int16_t HueToComponent(int16_t m1, int16_t m2, int16_t hue);
void HslToRgb(int16_t hue, int16_t sat, uint16_t light, uint16_t* r, uint16_t* g, uint16_t* b);

// hue 0..360 degrees, chroma and lightness 0..255.
void LabToLch(uint8_t L, uint8_t a, uint8_t b, uint16_t* hue, uint16_t* chroma, uint16_t* lightness);
void LchToLab(int16_t hue, int16_t chroma, int16_t lightness, uint16_t* L, uint16_t* a, uint16_t* b);
// The 16-bit forms: hue 0..65535 a full turn, chroma and lightness 0..65535.
void LabToLch16(const uint8_t* lab, uint16_t* lch);
void LchToLab16(const uint16_t* lch, uint8_t* lab);

// Three (or four) bytes a pixel, consecutive; each of the first three
// becomes (max + min) / 2 of them, a fourth is copied. The host's
// accelerated versions are offered the job first.
void DesaturateRgb(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                   int32_t dstRowBytes);
void DesaturateCmyk(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                    int32_t dstRowBytes);

}  // namespace lm::pixelkit
