// The module's one random generator: 15-bit values (0..32767) from a seed,
// with the semantics of the C library's srand and rand but the same
// sequence on every platform, so that a recorded seed replays the same
// picture anywhere. One state for the whole module.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

inline uint32_t gRandomState = 1;

inline void SeedRandom(uint32_t seed) { gRandomState = seed; }

// The next value of the linear congruential sequence, its bits 16..30.
inline int32_t NextRandom() {
  gRandomState = gRandomState * 1103515245u + 12345u;
  return int32_t((gRandomState >> 16) & 0x7FFF);
}

}  // namespace lm::pixelfx
