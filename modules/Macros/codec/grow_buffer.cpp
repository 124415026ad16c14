#include "grow_buffer.h"

#include <cstdlib>

namespace lm::macros {
namespace {

constexpr int32_t kMemoryFull = -108;
constexpr uint32_t kGrowStep = 16384;

}  // namespace

int32_t GrowBuffer::Init(uint32_t size) {
  if (data != nullptr) {
    Rewind();
    return 0;
  }
  data = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (data == nullptr) return kMemoryFull;
  capacity = spaceLeft = size;
  cursor = data;
  length = remaining = 0;
  return 0;
}

int32_t GrowBuffer::Reserve(uint32_t n) {
  if (n <= capacity && data != nullptr) return 0;
  const uint64_t rounded = (uint64_t(n) + kGrowStep - 1) / kGrowStep * kGrowStep;
  if (rounded > UINT32_MAX) return kMemoryFull;
  const size_t offset = size_t(cursor - data);
  auto* grown = static_cast<uint8_t*>(std::realloc(data, size_t(rounded == 0 ? kGrowStep : rounded)));
  if (grown == nullptr) return kMemoryFull;
  const uint32_t newCapacity = uint32_t(rounded == 0 ? kGrowStep : rounded);
  spaceLeft += newCapacity - capacity;
  capacity = newCapacity;
  data = grown;
  cursor = data + offset;
  return 0;
}

int32_t GrowBuffer::SetLength(uint32_t n) {
  if (n > capacity || data == nullptr) {
    if (const int32_t status = Reserve(n); status != 0) return status;
  }
  length = n;
  const uint32_t read = uint32_t(cursor - data);
  remaining = n > read ? n - read : 0;
  return 0;
}

void GrowBuffer::Rewind() {
  cursor = data;
  spaceLeft = capacity;
  length = remaining = 0;
}

void GrowBuffer::Free() {
  std::free(data);
  data = cursor = nullptr;
  capacity = spaceLeft = length = remaining = 0;
}

}  // namespace lm::macros
