// The Flash export's memory on the host's blocks: the SWF library's objects,
// lists and buffers (and zlib's, through the library) while a run lasts, and
// the handle forms the export keeps its own records in. A refused block
// records "Insufficient memory" on the error stack and answers null.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm::flash {

// The SWF library takes its memory from the host from here until the
// object goes; everything it allocated must be freed before then.
class HostSwfMemory {
 public:
  HostSwfMemory();
  ~HostSwfMemory();
  HostSwfMemory(const HostSwfMemory&) = delete;
  HostSwfMemory& operator=(const HostSwfMemory&) = delete;
};

// A handle is the host block itself.
using FlashHandle = lm::MemBlock;
FlashHandle HandleAlloc(uint32_t size);
FlashHandle HandleAllocFill(uint32_t size, uint8_t value);
// An empty *handle is allocated and stored; a refused resize keeps the old
// block, records the error and answers null.
FlashHandle HandleRealloc(FlashHandle* handle, uint32_t size);
void HandleFree(FlashHandle handle);
void* HandleLock(FlashHandle handle);

}  // namespace lm::flash
