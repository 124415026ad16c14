#include "coverage_ops.h"

#include "pixelkit/accelerated.h"

namespace lm::brushwork {
using pixelkit::DoneByHost;
namespace {

// Sixteenths of a pixel: -32768..32767 onto 0..15, a shift of 0 onto 8.
uint32_t Sixteenths(int16_t shift) { return uint32_t((int32_t(shift) + 32768) % 65536) >> 12; }

}  // namespace

void SmearRowsAndColumns(int16_t shiftH, int16_t shiftV, int32_t rows, int32_t columns, const uint8_t* src,
                         int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes) {
  const uint32_t f = Sixteenths(shiftH), g = Sixteenths(shiftV);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = src + r * srcRowBytes;
    uint8_t* out = dst + r * dstRowBytes;
    uint32_t carry = 0;
    for (int32_t c = 0; c < columns; ++c) {
      const uint32_t v = in[c], moved = (v * f) >> 4;
      out[c] = uint8_t(v - moved + carry);
      carry = moved;
    }
    out[columns] = uint8_t(carry);
  }
  for (int32_t c = 0; c < columns; ++c) {
    uint32_t carry = 0;
    for (int32_t r = 0; r < rows; ++r) {
      uint8_t& at = dst[r * dstRowBytes + c];
      const uint32_t v = at, moved = (v * g) >> 4;
      at = uint8_t(v - moved + carry);
      carry = moved;
    }
    dst[rows * dstRowBytes + c] = uint8_t(carry);
  }
}

void RaiseToLevel(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                  int32_t dstRowBytes, uint8_t level) {
  if (DoneByHost(&AcceleratorService::RaiseToLevel, rows, columns, mask, dst, maskRowBytes, dstRowBytes, level)) return;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      uint8_t& d = dst[r * dstRowBytes + c];
      if (mask[r * maskRowBytes + c] != 0 && d < level) d = level;
    }
  }
}

void RaiseTowardLevel(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                      int32_t dstRowBytes, uint8_t level) {
  if (DoneByHost(&AcceleratorService::RaiseTowardLevel, rows, columns, mask, dst, maskRowBytes, dstRowBytes, level))
    return;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      uint8_t& d = dst[r * dstRowBytes + c];
      const uint32_t m = mask[r * maskRowBytes + c];
      if (m == 0 || d >= level) continue;
      const uint32_t v = d + m * uint32_t(level - d) / 255;
      d = uint8_t(v < level ? v : level);
    }
  }
}

void AccumulateCoverage(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                        int32_t dstRowBytes, uint32_t strength) {
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      uint8_t& d = dst[r * dstRowBytes + c];
      const uint32_t m = mask[r * maskRowBytes + c];
      if (m == 0) continue;
      const uint32_t t = uint16_t(m * strength * uint32_t(255 - d) / 255) / 255;
      const uint32_t v = d + t;
      d = uint8_t(v > 255 ? 255 : v);
    }
  }
}

void EraseCoverage(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                   int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes) {
  if (DoneByHost(&AcceleratorService::EraseCoverage, rows, columns, src, srcRowBytes, mask, maskRowBytes, dst,
                 dstRowBytes))
    return;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c)
      dst[r * dstRowBytes + c] = uint8_t(uint32_t(255 - mask[r * maskRowBytes + c]) * src[r * srcRowBytes + c] / 255);
  }
}

void BlendThroughRamp(int32_t rows, int32_t columns, const uint8_t* src, const uint8_t* coverage, uint8_t* dst,
                      int32_t srcRowBytes, int32_t coverageRowBytes, int32_t dstRowBytes, const uint8_t* ramp,
                      const uint8_t* map) {
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const uint32_t k = coverage[r * coverageRowBytes + c], w = map[k];
      dst[r * dstRowBytes + c] = uint8_t((uint32_t(src[r * srcRowBytes + c]) * (255 - w) + ramp[k] * w) / 255);
    }
  }
}

}  // namespace lm::brushwork
