// Block arithmetic of the JPEG coder: zig-zag order, quantisation tables and
// their quality scaling, the forward DCT with the dead-zone quantiser, and the
// inverse path the preview decodes with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "coders/jpeg_samples.h"

namespace lm::rasterport::jpeg {

// Natural (row * 8 + column) index of zig-zag position k.
extern const std::array<uint8_t, 64> kZigzagToNatural;
extern const std::array<int32_t, 64> kLuminanceBase;
extern const std::array<int32_t, 64> kChrominanceBase;

class JpegQuantTable {
 public:
  explicit JpegQuantTable(uint8_t id) : id_(id) {}
  void SetBase(const std::array<int32_t, 64>& values);
  // Level 0 makes every step 1; level 100 keeps the base values.
  void Scale(uint32_t level);
  // The table's part of a DQT segment: id byte and 64 steps in zig-zag order.
  void AppendDqt(std::vector<uint8_t>& out) const;

  uint8_t id() const { return id_; }
  float step(int natural) const { return steps_[natural]; }
  const float* steps() const { return steps_.data(); }

 private:
  uint8_t id_;
  std::array<float, 64> steps_{};
};

// truncate(100 - 100 x quality) in double precision; quality is held to 0..1.
uint32_t QualityLevel(float quality);

// The dead-zone quantiser: truncation for |q| < 2, rounding half away from
// zero above.
inline int32_t Quantise(float coefficient, float step) {
  const float q = coefficient / step;
  int32_t i = int32_t(q);
  const float rest = q - float(i);
  return i + int32_t(i >= 2 && rest >= 0.5f) - int32_t(i <= -2 && -rest >= 0.5f);
}

// In place, row-major [row][column]; output is the DCT of ITU T.81 A.3.3.
void ForwardDct(float block[64]);
void InverseDct(float block[64]);

// A component's geometry as the block routines see it.
struct ComponentPlane {
  const ComponentCursor* cursor = nullptr;
  uint32_t width = 0;  // the component's own size in samples
  uint32_t height = 0;
};

// Gathers the block at (x, y), transforms and quantises it, stores it in
// zig-zag order and, when `nonzeroCounts` is given, counts its nonzero
// values per zig-zag position. With `optimized`, values of +1 and -1 are
// dropped.
void CodeBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table, bool optimized,
               int16_t* zigzagOut, uint32_t nonzeroCounts[64]);

// The same block quantised into natural (row * 8 + column) order; answers
// its nonzero values as bits in zig-zag order (bit k for position k).
uint64_t CodeNaturalBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table,
                          bool optimized, int16_t natural[64]);
void ToZigzag(const int16_t natural[64], int16_t* zigzag);
// One more block for each zig-zag position whose bit is set.
void CountNonzero(uint64_t zigzagMask, uint32_t nonzeroCounts[64]);
// Bit i set when values[i] is not zero.
uint64_t NonzeroBits(const int16_t values[64]);
// The natural-order bits (bit n for position n) in zig-zag order.
uint64_t ZigzagMask(uint64_t naturalMask);

// Dequantises and inverse-transforms stored coefficients into the plane; only
// samples inside the component are written.
void DecodeBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table,
                 const int16_t* zigzag);

}  // namespace lm::rasterport::jpeg
