// The run-length coder of the compression suite: packets of a header byte
// h = 0..126 followed by h + 1 literal bytes, or h = 130..255 followed by one
// byte repeated 257 - h times, and the end byte 128.
#pragma once

#include <cstdint>

namespace lm::squeeze {

inline constexpr uint8_t kRunLengthEnd = 128;

// The most bytes the coding of `length` bytes can take. Runs of two are
// written as runs, so a byte between two of them costs a literal packet of
// its own: "x y y" repeated takes four bytes for every three, more than a
// bound of one header per 127 bytes allows.
constexpr uint64_t RunLengthBound(uint64_t length) { return length + (length + 2) / 3 + 2; }

// Codes `length` bytes into `out` (room for RunLengthBound(length)); the
// number of bytes written, the end byte included. No bytes code as the end
// byte alone.
uint32_t RunLengthCode(const uint8_t* bytes, uint32_t length, uint8_t* out);

}  // namespace lm::squeeze
