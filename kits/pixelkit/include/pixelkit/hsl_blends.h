// The blend modes that cannot run channel by channel: Hue, Saturation,
// Color and Luminosity over interleaved RGB (3 bytes a pixel) and Hue and
// Saturation over the a and b bytes of Lab (2 bytes a pixel). Each blends
// one colour (or, in the gradient members, the colour-table entry picked
// by an index byte) into the source rectangle and writes the destination,
// weighted per pixel by a mask byte or by one opacity:
// out = P + w (N - P) / 255, truncated toward zero.
//
// RGB: colour is 3 bytes R, G, B; table 768 bytes, red of entry i at i,
// green at 256 + i, blue at 512 + i. Lab: colour is 2 bytes a, b; tableA
// and tableB 256 bytes each; the lightness plane is not passed.
#pragma once

#include <cstdint>

namespace lm::pixelkit {

void BlendHueRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                       int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
void BlendHueRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                        int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity);
void BlendHueRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                         int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* table,
                         uint8_t opacity);
void BlendSaturationRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                              int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
void BlendSaturationRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                               int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity);
void BlendSaturationRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes,
                                const uint8_t* index, int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes,
                                const uint8_t* table, uint8_t opacity);
void BlendColorRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                         int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
void BlendColorRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                          int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity);
void BlendColorRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                           int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* table,
                           uint8_t opacity);
void BlendLuminosityRgbMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                              int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
void BlendLuminosityRgbOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                               int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity);
void BlendLuminosityRgbGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes,
                                const uint8_t* index, int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes,
                                const uint8_t* table, uint8_t opacity);

void BlendHueLabMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                       int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
void BlendHueLabOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                        int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity);
void BlendHueLabGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                         int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* tableA,
                         const uint8_t* tableB, uint8_t opacity);
void BlendSaturationLabMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                              int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour);
void BlendSaturationLabOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                               int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity);
void BlendSaturationLabGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes,
                                const uint8_t* index, int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes,
                                const uint8_t* tableA, const uint8_t* tableB, uint8_t opacity);

}  // namespace lm::pixelkit
