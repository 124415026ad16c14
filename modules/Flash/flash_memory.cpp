#include "flash_memory.h"

#include <cstring>

#include "exportkit/errors.h"
#include "shell/module_globals.h"
#include "swfkit/memory.h"

namespace lm::flash {
namespace {

constexpr char kHandleSource[] = "flash_memory";

void* SwfHostAlloc(uint32_t size) {
  lm::MemBlock block = lm::flash::HandleAlloc(size);
  return block != nullptr ? Host().LockHandleTracked(block, 1, 0, 0, __LINE__, kHandleSource) : nullptr;
}

void SwfHostFree(void* block) { Host().FreeMemBlock(static_cast<lm::MemBlock>(block)); }

}  // namespace

HostSwfMemory::HostSwfMemory() { lm::swf::SwfSetMemoryHooks(SwfHostAlloc, SwfHostFree); }
HostSwfMemory::~HostSwfMemory() { lm::swf::SwfSetMemoryHooks(nullptr, nullptr); }

FlashHandle HandleAlloc(uint32_t size) {
  lm::MemBlock block = nullptr;
  const int16_t status =
      Host().CheckAllocResult(Host().NewMemBlock(&block, size), 1, &block, 1, __LINE__, kHandleSource);
  if (status != 0 || block == nullptr) {
    lm::exportkit::PushError(lm::exportkit::kErrorNoMemory);
    return nullptr;
  }
  return block;
}

FlashHandle HandleAllocFill(uint32_t size, uint8_t value) {
  FlashHandle handle = HandleAlloc(size);
  if (handle != nullptr) std::memset(handle, value, size);
  return handle;
}

FlashHandle HandleRealloc(FlashHandle* handle, uint32_t size) {
  if (*handle == nullptr) return *handle = HandleAlloc(size);
  lm::MemBlock resized = *handle;
  const int16_t status =
      Host().CheckAllocResult(Host().ResizeMemBlock(&resized, size), 1, &resized, 1, __LINE__, kHandleSource);
  if (status != 0) {
    lm::exportkit::PushError(lm::exportkit::kErrorNoMemory);
    return nullptr;
  }
  return *handle = resized;
}

void HandleFree(FlashHandle handle) {
  if (handle != nullptr) Host().FreeMemBlock(handle);
}

void* HandleLock(FlashHandle handle) {
  return handle != nullptr ? Host().LockHandleTracked(handle, 1, 0, 0, __LINE__, kHandleSource) : nullptr;
}

}  // namespace lm::flash
