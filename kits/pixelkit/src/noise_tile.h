// Where a rectangle's pixels read the dissolve noise tile: with s = |seed|
// pixel (x, y) reads [(yPhase + s / 128 + y) mod 128][(xPhase + s mod 128 +
// x) mod 128], so rectangles given their own image phases join seamlessly.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "pixelkit/mask_bits.h"

namespace lm::pixelkit::detail {

class NoisePlace {
 public:
  NoisePlace(const uint8_t* tile, int32_t seed, int32_t xPhase, int32_t yPhase)
      : tile_(tile),
        firstRow_(Wrap(int64_t(yPhase) + std::llabs(int64_t(seed)) / kNoiseTileSide)),
        firstColumn_(Wrap(int64_t(xPhase) + std::llabs(int64_t(seed)) % kNoiseTileSide)) {}

  const uint8_t* Row(int32_t y) const { return tile_ + ((firstRow_ + y) % kNoiseTileSide) * kNoiseTileSide; }
  uint8_t At(const uint8_t* row, int32_t x) const { return row[(firstColumn_ + x) % kNoiseTileSide]; }

 private:
  static int32_t Wrap(int64_t value) { return int32_t(((value % kNoiseTileSide) + kNoiseTileSide) % kNoiseTileSide); }

  const uint8_t* tile_;
  int32_t firstRow_;
  int32_t firstColumn_;
};

}  // namespace lm::pixelkit::detail
