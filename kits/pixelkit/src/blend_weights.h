// What the blend families share: the mix of a target byte into a pixel
// byte, and the per-pixel weight of the masked and constant-opacity members.
#pragma once

#include <cstdint>

namespace lm::pixelkit::detail {

// P + w (N - P) / 255, the division truncating toward zero.
inline uint8_t MixByte(int32_t p, int32_t n, int32_t w) { return uint8_t(p + w * (n - p) / 255); }

struct MaskWeight {
  const uint8_t* mask;
  int32_t rowBytes;
  int32_t operator()(int32_t r, int32_t c) const { return mask[intptr_t(r) * rowBytes + c]; }
};

struct ConstantWeight {
  int32_t opacity;
  int32_t operator()(int32_t, int32_t) const { return opacity; }
};

// Each pixel of a rectangle of `pixelBytes`-byte pixels through
// blend(in, out, row, column).
template <typename Blend>
void EachPixel(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes,
               int32_t pixelBytes, Blend blend) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = src + intptr_t(r) * srcRowBytes;
    uint8_t* out = dst + intptr_t(r) * dstRowBytes;
    for (int32_t c = 0; c < cols; ++c, in += pixelBytes, out += pixelBytes) blend(in, out, r, c);
  }
}

}  // namespace lm::pixelkit::detail
