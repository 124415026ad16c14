// Values of stored data read in the file's byte order: little-endian in
// Windows files, big-endian in Macintosh ones. The caller checks the offsets
// against the data's size.
#pragma once

#include <cstdint>

#include "sdk/byte_order.h"

namespace lm::legacydoc {

struct StoredValues {
  const uint8_t* base;
  bool windows;
  uint16_t U16(uint64_t at) const { return windows ? LoadLE16(base + at) : LoadBE16(base + at); }
  int16_t S16(uint64_t at) const { return int16_t(U16(at)); }
  uint32_t U32(uint64_t at) const { return windows ? LoadLE32(base + at) : LoadBE32(base + at); }
};

}  // namespace lm::legacydoc
