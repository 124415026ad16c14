// The RGB members: the pixel's and the colour's HSL recombined by the mode
// and mixed back by the weight. A gray pixel (saturation 0) has no hue to
// keep, so Hue and Saturation leave it as it is; a gray colour has no hue
// to give, so Hue leaves every pixel (the constant-colour members copy the
// rectangle at once). Color and Luminosity have no gray shortcut: a gray
// pixel takes the colour's hue and saturation, or its lightness, whichever
// member carries the weight.
#include <cstring>

#include "blend_weights.h"
#include "pixelkit/colour_conversions.h"
#include "pixelkit/hsl_blends.h"
#include "pixelkit/pixel_rows.h"

namespace lm::pixelkit {
namespace {

using detail::ConstantWeight;
using detail::EachPixel;
using detail::MaskWeight;
using detail::MixByte;

enum class HslMode { kHue, kSaturation, kColor, kLuminosity };

struct Hsl {
  uint16_t hue = 0, sat = 0, light = 0;
};

Hsl HslOf(uint8_t r, uint8_t g, uint8_t b) {
  Hsl out;
  RgbToHsl(r, g, b, &out.hue, &out.sat, &out.light);
  return out;
}

// Whether the colour leaves every pixel as it is in this mode.
template <HslMode M>
bool ChangesNothing(const Hsl& colour) {
  return M == HslMode::kHue && colour.sat == 0;
}

template <HslMode M>
void BlendRgbPixel(const uint8_t* in, uint8_t* out, const Hsl& colour, int32_t w) {
  const Hsl pixel = HslOf(in[0], in[1], in[2]);
  if ((M == HslMode::kHue || M == HslMode::kSaturation) && pixel.sat == 0) {
    std::memcpy(out, in, 3);
    return;
  }
  Hsl target = pixel;
  if (M == HslMode::kHue || M == HslMode::kColor) target.hue = colour.hue;
  if (M == HslMode::kSaturation || M == HslMode::kColor) target.sat = colour.sat;
  if (M == HslMode::kLuminosity) target.light = colour.light;
  uint16_t n[3];
  HslToRgb(int16_t(target.hue), int16_t(target.sat), target.light, &n[0], &n[1], &n[2]);
  for (int32_t k = 0; k < 3; ++k) out[k] = MixByte(in[k], n[k], w);
}

void CopyRgbRect(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                 int32_t dstRowBytes) {
  CopyPixelRect(rows, cols, src, srcRowBytes, 1, dst, dstRowBytes, 1, 3);
}

template <HslMode M>
void RgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
               int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  const Hsl c = HslOf(colour[0], colour[1], colour[2]);
  if (ChangesNothing<M>(c)) return CopyRgbRect(rows, cols, src, srcRowBytes, dst, dstRowBytes);
  const MaskWeight weight{mask, maskRowBytes};
  EachPixel(rows, cols, src, srcRowBytes, dst, dstRowBytes, 3,
            [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t x) { BlendRgbPixel<M>(in, out, c, weight(r, x)); });
}

template <HslMode M>
void RgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes,
                const uint8_t* colour, uint8_t opacity) {
  const Hsl c = HslOf(colour[0], colour[1], colour[2]);
  if (opacity == 0 || ChangesNothing<M>(c)) return CopyRgbRect(rows, cols, src, srcRowBytes, dst, dstRowBytes);
  const ConstantWeight weight{opacity};
  EachPixel(rows, cols, src, srcRowBytes, dst, dstRowBytes, 3,
            [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t x) { BlendRgbPixel<M>(in, out, c, weight(r, x)); });
}

template <HslMode M>
void RgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                 int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* table, uint8_t opacity) {
  EachPixel(rows, cols, src, srcRowBytes, dst, dstRowBytes, 3,
            [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t x) {
              const uint8_t i = index[intptr_t(r) * indexRowBytes + x];
              const Hsl c = HslOf(table[i], table[256 + i], table[512 + i]);
              if (ChangesNothing<M>(c)) {
                std::memcpy(out, in, 3);
                return;
              }
              BlendRgbPixel<M>(in, out, c, opacity);
            });
}

}  // namespace

void BlendHueRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                       int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  RgbMasked<HslMode::kHue>(rows, cols, src, srcRowBytes, mask, maskRowBytes, dst, dstRowBytes, colour);
}

void BlendHueRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                        int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity) {
  RgbOpacity<HslMode::kHue>(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, opacity);
}

void BlendHueRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                         int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* table,
                         uint8_t opacity) {
  RgbGradient<HslMode::kHue>(rows, cols, src, srcRowBytes, index, indexRowBytes, dst, dstRowBytes, table, opacity);
}

void BlendSaturationRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                              int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  RgbMasked<HslMode::kSaturation>(rows, cols, src, srcRowBytes, mask, maskRowBytes, dst, dstRowBytes, colour);
}

void BlendSaturationRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                               int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity) {
  RgbOpacity<HslMode::kSaturation>(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, opacity);
}

void BlendSaturationRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes,
                                const uint8_t* index, int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes,
                                const uint8_t* table, uint8_t opacity) {
  RgbGradient<HslMode::kSaturation>(rows, cols, src, srcRowBytes, index, indexRowBytes, dst, dstRowBytes, table,
                                    opacity);
}

void BlendColorRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                         int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  RgbMasked<HslMode::kColor>(rows, cols, src, srcRowBytes, mask, maskRowBytes, dst, dstRowBytes, colour);
}

void BlendColorRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                          int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity) {
  RgbOpacity<HslMode::kColor>(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, opacity);
}

void BlendColorRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                           int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* table,
                           uint8_t opacity) {
  RgbGradient<HslMode::kColor>(rows, cols, src, srcRowBytes, index, indexRowBytes, dst, dstRowBytes, table, opacity);
}

void BlendLuminosityRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                              int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  RgbMasked<HslMode::kLuminosity>(rows, cols, src, srcRowBytes, mask, maskRowBytes, dst, dstRowBytes, colour);
}

void BlendLuminosityRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                               int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity) {
  RgbOpacity<HslMode::kLuminosity>(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, opacity);
}

void BlendLuminosityRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes,
                                const uint8_t* index, int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes,
                                const uint8_t* table, uint8_t opacity) {
  RgbGradient<HslMode::kLuminosity>(rows, cols, src, srcRowBytes, index, indexRowBytes, dst, dstRowBytes, table,
                                    opacity);
}

}  // namespace lm::pixelkit
