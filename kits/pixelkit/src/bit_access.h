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

// The bits of a mask rectangle whose bytes pass `test` set to `on`; the
// others keep their values.
template <typename Test>
void SetBitsWhereBytes(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                       int32_t bitsRowBytes, int32_t bitOffset, bool on, Test test) {
  bitOffset &= 7;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = bytes + intptr_t(r) * bytesRowBytes;
    uint8_t* out = bits + intptr_t(r) * bitsRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if (test(in[c])) SetBit(out, bitOffset + c, on);
    }
  }
}

}  // namespace lm::pixelkit::detail
