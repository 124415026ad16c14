// One pixel of a one-bit row, most significant bit first: bit b of a row
// lies in byte b / 8 at mask 0x80 >> (b mod 8).
#pragma once

#include <cstdint>

namespace lm::pixelkit::detail {

inline bool BitAt(const uint8_t* row, int32_t bit) { return (row[bit >> 3] >> (7 - (bit & 7))) & 1; }

inline void SetBit(uint8_t* row, int32_t bit, bool on) {
  const uint8_t mask = uint8_t(0x80u >> (bit & 7));
  row[bit >> 3] = on ? uint8_t(row[bit >> 3] | mask) : uint8_t(row[bit >> 3] & ~mask);
}

}  // namespace lm::pixelkit::detail
