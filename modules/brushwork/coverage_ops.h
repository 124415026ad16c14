// Per-pixel coverage operations on planes of bytes, (rows, columns, pointer,
// row bytes) each: 0 untouched, 255 full.
#pragma once

#include <cstdint>

namespace lm::brushwork {

// Moves a dab by a fraction of a pixel (shifts in 1/65536 pixel, -32768 to
// 32767): writes (rows + 1) x (columns + 1) bytes into dst, all but the last
// corner.
void SmearRowsAndColumns(int16_t shiftH, int16_t shiftV, int32_t rows, int32_t columns, const uint8_t* src,
                         int32_t srcRowBytes, uint8_t* dst, int32_t dstRowBytes);
// Where the mask is set, dst rises to `level` at once / by the mask's share.
void RaiseToLevel(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                  int32_t dstRowBytes, uint8_t level);
void RaiseTowardLevel(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                      int32_t dstRowBytes, uint8_t level);
// dst gains the mask's share of what it lacks, at `strength` (0..255).
void AccumulateCoverage(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                        int32_t dstRowBytes, uint32_t strength);
// dst = (255 - mask) x src / 255: what the eraser leaves of a plane.
void EraseCoverage(int32_t rows, int32_t columns, const uint8_t* src, int32_t srcRowBytes, const uint8_t* mask,
                   int32_t maskRowBytes, uint8_t* dst, int32_t dstRowBytes);

// dst = (src x (255 - map[c]) + ramp[c] x map[c]) / 255 for each coverage
// byte c: the colour of a plane through a 256-entry ramp.
void BlendThroughRamp(int32_t rows, int32_t columns, const uint8_t* src, const uint8_t* coverage, uint8_t* dst,
                      int32_t srcRowBytes, int32_t coverageRowBytes, int32_t dstRowBytes, const uint8_t* ramp,
                      const uint8_t* map);

}  // namespace lm::brushwork
