// The memory blocks a text record points at (characters, runs, line tables,
// shape blocks): their live size and their resizing, shared by the record's
// writers.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"

namespace lm::host::textblocks {

// The size of a live memory block; 0 for anything else (without complaint).
inline uint32_t BlockSize(Host& host, const void* block) {
  const BlockHeader* header = block == nullptr ? nullptr : host.memory().blocks().Find(block, MemKind::Block);
  return header != nullptr ? uint32_t(header->size) : 0;
}

// Sizes a record's block, making it when the record has none.
template <typename T>
bool SizeBlock(Host& host, T*& field, uint32_t size) {
  void* block = field;
  if (block == nullptr || host.procs().GetBlockSize(block) == 0) {
    block = host.procs().AllocMemBlock(size, 0x42);
    if (block == nullptr) return false;
  } else if (host.procs().ResizeMemBlock(&block, size) != 0) {
    return false;
  }
  field = static_cast<T*>(block);
  return true;
}

}  // namespace lm::host::textblocks
