#include "swfkit/memory.h"

#include <cstdlib>

namespace lm::swf {
namespace {

void* HeapAlloc(uint32_t size) { return std::malloc(size); }
void HeapFree(void* block) { std::free(block); }

SwfAllocHook allocHook = HeapAlloc;
SwfFreeHook freeHook = HeapFree;
uint32_t allocFailures = 0;

}  // namespace

void SwfSetMemoryHooks(SwfAllocHook alloc, SwfFreeHook free) {
  allocHook = alloc != nullptr ? alloc : HeapAlloc;
  freeHook = free != nullptr ? free : HeapFree;
}

void* SwfAlloc(uint32_t size) {
  void* block = allocHook(size == 0 ? 1 : size);
  if (block == nullptr) ++allocFailures;
  return block;
}

void SwfFree(void* block) {
  if (block != nullptr) freeHook(block);
}

uint32_t SwfAllocFailures() { return allocFailures; }

void SwfRecordFailure() { ++allocFailures; }

void* SwfZlibAlloc(void* /*opaque*/, unsigned items, unsigned size) {
  const uint64_t bytes = uint64_t{items} * size;
  if (bytes > UINT32_MAX) {
    ++allocFailures;
    return nullptr;
  }
  return SwfAlloc(static_cast<uint32_t>(bytes));
}

void SwfZlibFree(void* /*opaque*/, void* block) { SwfFree(block); }

}  // namespace lm::swf
