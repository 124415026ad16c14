// A growable byte buffer on the heap, read through a cursor.
#pragma once

#include <cstdint>

namespace lm::macros {

struct GrowBuffer {
  uint8_t* data = nullptr;
  uint32_t capacity = 0;
  uint32_t spaceLeft = 0;
  uint8_t* cursor = nullptr;
  uint32_t length = 0;
  uint32_t remaining = 0;

  GrowBuffer() = default;
  GrowBuffer(const GrowBuffer&) = delete;
  GrowBuffer& operator=(const GrowBuffer&) = delete;
  ~GrowBuffer() { Free(); }

  // Allocates `size` bytes when there are none yet (-108 when that fails),
  // else rewinds.
  int32_t Init(uint32_t size);
  // Makes room for n bytes in all, in steps of 16384; 0 or -108.
  int32_t Reserve(uint32_t n);
  // n bytes in use (reserving them when needed); 0 or -108.
  int32_t SetLength(uint32_t n);
  // Empty, with the allocation kept.
  void Rewind();
  void Free();
};

}  // namespace lm::macros
