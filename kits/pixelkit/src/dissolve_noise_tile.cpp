#include <array>

#include "pixelkit/mask_bits.h"

namespace lm::pixelkit {

const uint8_t* DissolveNoiseTile(int32_t seed) {
  static std::array<uint8_t, kNoiseTileSide * kNoiseTileSide> tile{};
  static int32_t made = 0;
  static bool any = false;
  if (!any || made != seed) {
    // A multiply-xorshift hash of the seed and the place.
    for (uint32_t i = 0; i < tile.size(); ++i) {
      uint32_t h = uint32_t(seed) * 0x27D4EB2Fu ^ i * 0x9E3779B1u;
      h ^= h >> 15;
      h *= 0x2C1B3C6Du;
      h ^= h >> 12;
      h *= 0x297A2D39u;
      h ^= h >> 15;
      tile[i] = uint8_t(h % 255);
    }
    made = seed;
    any = true;
  }
  return tile.data();
}

}  // namespace lm::pixelkit
