// The 3 x 3 kernels of PixelOpsService. Every weight set is separable or a
// pixel against the 3 x 3 box sum, so each output row takes a vertical pass
// into a short row of sums and a horizontal pass over it, both in 16 bits.
#include <algorithm>

#include "host/pixel_ops.h"

namespace lm::host::pixelops {
namespace {

// Columns handled per pass; the sums of one pass live on the stack.
constexpr int32_t kChunk = 512;

inline uint8_t Clamp(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Calls body(above, mid, below, pixels, out, n) for each run of at most
// kChunk columns of each row; the three input rows start one column before
// the run, so that i, i + 1 and i + 2 are a pixel's left, centre and right.
template <typename Body>
void ForEachRun(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
                int32_t destinationRowBytes, Body body) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* mid = source + intptr_t(r) * sourceRowBytes;
    uint8_t* out = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c0 = 0; c0 < columns; c0 += kChunk) {
      body(mid - sourceRowBytes + c0 - 1, mid + c0 - 1, mid + sourceRowBytes + c0 - 1, mid + c0, out + c0,
           std::min(kChunk, columns - c0));
    }
  }
}

// sums[i] = above[i] + centre x mid[i] + below[i], then out[i] =
// finish(sums[i] + centre x sums[i + 1] + sums[i + 2], pixel).
template <int Centre, typename Finish>
void Separable(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
               int32_t destinationRowBytes, Finish finish) {
  uint16_t sums[kChunk + 2];
  ForEachRun(rows, columns, source, destination, sourceRowBytes, destinationRowBytes,
             [&](const uint8_t* a, const uint8_t* m, const uint8_t* b, const uint8_t* p, uint8_t* o, int32_t n) {
               for (int32_t i = 0; i < n + 2; ++i) sums[i] = uint16_t(a[i] + Centre * m[i] + b[i]);
               for (int32_t i = 0; i < n; ++i) {
                 o[i] = finish(uint16_t(sums[i] + Centre * sums[i + 1] + sums[i + 2]), p[i]);
               }
             });
}

}  // namespace

void Blur(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
          int32_t destinationRowBytes) {
  Separable<2>(rows, columns, source, destination, sourceRowBytes, destinationRowBytes,
               [](uint16_t sum, uint8_t) { return uint8_t((sum + 8) >> 4); });
}

void BlurMore(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
              int32_t destinationRowBytes) {
  Separable<1>(rows, columns, source, destination, sourceRowBytes, destinationRowBytes,
               [](uint16_t sum, uint8_t) { return uint8_t(uint16_t(sum + 4) / 9); });
}

void Sharpen(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
             int32_t destinationRowBytes) {
  Separable<1>(rows, columns, source, destination, sourceRowBytes, destinationRowBytes,
               [](uint16_t box, uint8_t p) { return Clamp(int16_t(13 * p - box + 2) >> 2); });
}

void SharpenMore(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
                 int32_t destinationRowBytes) {
  Separable<1>(rows, columns, source, destination, sourceRowBytes, destinationRowBytes,
               [](uint16_t box, uint8_t p) { return Clamp(int16_t(10 * p - box)); });
}

void SharpenEdges(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
                  int32_t destinationRowBytes) {
  uint8_t highs[kChunk + 2];
  uint8_t lows[kChunk + 2];
  uint16_t sums[kChunk + 2];
  ForEachRun(rows, columns, source, destination, sourceRowBytes, destinationRowBytes,
             [&](const uint8_t* a, const uint8_t* m, const uint8_t* b, const uint8_t* p, uint8_t* o, int32_t n) {
               for (int32_t i = 0; i < n + 2; ++i) {
                 highs[i] = std::max({a[i], m[i], b[i]});
                 lows[i] = std::min({a[i], m[i], b[i]});
                 sums[i] = uint16_t(a[i] + m[i] + b[i]);
               }
               for (int32_t i = 0; i < n; ++i) {
                 const int32_t high = std::max({highs[i], highs[i + 1], highs[i + 2]});
                 const int32_t low = std::min({lows[i], lows[i + 1], lows[i + 2]});
                 const int32_t box = sums[i] + sums[i + 1] + sums[i + 2];
                 o[i] = high - low >= kSharpenEdgeContrast ? Clamp((13 * p[i] - box + 2) >> 2) : p[i];
               }
             });
}

void EmbossPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                  int32_t destinationRowBytes, int32_t offsetA, int32_t offsetB, int16_t amount) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* p = source + intptr_t(r) * sourceRowBytes;
    uint8_t* out = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t difference = 2 * p[c] - p[c + offsetA] - p[c + offsetB];
      out[c] = Clamp(128 + amount * difference / 100);
    }
  }
}

void FillNeighbourhoodMembers(PixelOpsService& s) {
  s.EmbossPixels = &EmbossPixels;
  s.Blur = &Blur;
  s.BlurMore = &BlurMore;
  s.Sharpen = &Sharpen;
  s.SharpenEdges = &SharpenEdges;
  s.SharpenMore = &SharpenMore;
}

}  // namespace lm::host::pixelops
