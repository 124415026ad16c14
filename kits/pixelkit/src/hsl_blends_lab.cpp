// The Lab members over the a and b bytes (offsets from the neutral 128).
// Chroma is the larger offset. Hue gives the pixel the colour's direction
// at the pixel's own chroma; Saturation gives it the colour's chroma
// (limited to 126) in its own direction, so a neutral pixel stays neutral.
// A neutral colour has no direction to give: Hue leaves every pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "blend_weights.h"
#include "pixelkit/hsl_blends.h"
#include "pixelkit/pixel_rows.h"

namespace lm::pixelkit {
namespace {

using detail::ConstantWeight;
using detail::EachPixel;
using detail::MaskWeight;
using detail::MixByte;

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// A chroma of 128 (a byte of 0) can aim the new component at 256: it is
// held at 255 rather than wrapped.
void BlendLabHuePixel(const uint8_t* in, uint8_t* out, int32_t ca, int32_t cb, int32_t w) {
  const int32_t c = std::max(std::abs(in[0] - 128), std::abs(in[1] - 128));
  int32_t na, nb;
  if (std::abs(ca) > std::abs(cb)) {
    na = Sign(ca) * c;
    nb = cb * c / std::abs(ca);
  } else {
    na = ca * c / std::abs(cb);
    nb = Sign(cb) * c;
  }
  out[0] = uint8_t(std::min<int32_t>(in[0] + w * (na + 128 - in[0]) / 255, 255));
  out[1] = uint8_t(std::min<int32_t>(in[1] + w * (nb + 128 - in[1]) / 255, 255));
}

// The colour's chroma, as Saturation gives it.
int32_t LabChroma(uint8_t a, uint8_t b) { return std::min(std::max(std::abs(a - 128), std::abs(b - 128)), 126); }

void BlendLabSaturationPixel(const uint8_t* in, uint8_t* out, int32_t s, int32_t w) {
  const int32_t da = std::abs(in[0] - 128), db = std::abs(in[1] - 128);
  int32_t na, nb;
  if (da <= db) {
    na = db == 0 ? 0 : da * s / db;
    nb = db == 0 ? 0 : s;
  } else {
    nb = db * s / da;
    na = s;
  }
  out[0] = MixByte(in[0], (in[0] < 128 ? -na : na) + 128, w);
  out[1] = MixByte(in[1], (in[1] < 128 ? -nb : nb) + 128, w);
}

void CopyLabRect(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                 int32_t dstRowBytes) {
  CopyPixelRect(rows, cols, src, srcRowBytes, 1, dst, dstRowBytes, 1, 2);
}

template <typename Weight>
void LabHue(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes,
            const uint8_t* colour, Weight weight) {
  const int32_t ca = colour[0] - 128, cb = colour[1] - 128;
  if (ca == 0 && cb == 0) return CopyLabRect(rows, cols, src, srcRowBytes, dst, dstRowBytes);
  EachPixel(
      rows, cols, src, srcRowBytes, dst, dstRowBytes, 2,
      [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t c) { BlendLabHuePixel(in, out, ca, cb, weight(r, c)); });
}

template <typename Weight>
void LabSaturation(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                   int32_t dstRowBytes, const uint8_t* colour, Weight weight) {
  const int32_t s = LabChroma(colour[0], colour[1]);
  EachPixel(rows, cols, src, srcRowBytes, dst, dstRowBytes, 2,
            [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t c) {
              BlendLabSaturationPixel(in, out, s, weight(r, c));
            });
}

}  // namespace

void BlendHueLabMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                       int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  LabHue(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, MaskWeight{mask, maskRowBytes});
}

void BlendHueLabOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                        int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity) {
  if (opacity == 0) return CopyLabRect(rows, cols, src, srcRowBytes, dst, dstRowBytes);
  LabHue(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, ConstantWeight{opacity});
}

void BlendHueLabGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* index,
                         int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* tableA,
                         const uint8_t* tableB, uint8_t opacity) {
  EachPixel(rows, cols, src, srcRowBytes, dst, dstRowBytes, 2,
            [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t c) {
              const uint8_t i = index[intptr_t(r) * indexRowBytes + c];
              const int32_t ca = tableA[i] - 128, cb = tableB[i] - 128;
              if (ca == 0 && cb == 0) {
                std::memcpy(out, in, 2);
                return;
              }
              BlendLabHuePixel(in, out, ca, cb, opacity);
            });
}

void BlendSaturationLabMasked(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                              int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes, const uint8_t* colour) {
  LabSaturation(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, MaskWeight{mask, maskRowBytes});
}

void BlendSaturationLabOpacity(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes, uint8_t* dst,
                               int32_t dstRowBytes, const uint8_t* colour, uint8_t opacity) {
  if (opacity == 0) return CopyLabRect(rows, cols, src, srcRowBytes, dst, dstRowBytes);
  LabSaturation(rows, cols, src, srcRowBytes, dst, dstRowBytes, colour, ConstantWeight{opacity});
}

void BlendSaturationLabGradient(int32_t rows, int32_t cols, const uint8_t* src, int32_t srcRowBytes,
                                const uint8_t* index, int32_t indexRowBytes, uint8_t* dst, int32_t dstRowBytes,
                                const uint8_t* tableA, const uint8_t* tableB, uint8_t opacity) {
  EachPixel(rows, cols, src, srcRowBytes, dst, dstRowBytes, 2,
            [&](const uint8_t* in, uint8_t* out, int32_t r, int32_t c) {
              const uint8_t i = index[intptr_t(r) * indexRowBytes + c];
              BlendLabSaturationPixel(in, out, LabChroma(tableA[i], tableB[i]), opacity);
            });
}

}  // namespace lm::pixelkit
