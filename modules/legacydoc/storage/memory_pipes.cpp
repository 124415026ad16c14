// The memory pipes.
#include "storage/memory_pipes.h"

#include <cstring>

#include "platform/memory.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

constexpr unsigned kGlobalFlags = platform::GMEM_MOVEABLE | platform::GMEM_DDESHARE;

// Copies `count` bytes, or zeros for a null source; nothing into a null
// destination (a skip).
void CopyOrSkip(void* destination, const void* source, uint32_t count) {
  if (destination == nullptr || count == 0) return;
  if (source == nullptr) {
    std::memset(destination, 0, count);
  } else {
    std::memmove(destination, source, count);
  }
}

bool Fits(uint32_t position, uint32_t count, uint32_t size) { return count <= size && position <= size - count; }

}  // namespace

int16_t CHandInputPipe::IHandInputPipe(MemBlock block) {
  if (block == nullptr) return kStatusRefused;
  block_ = block;
  size_ = Host().GetBlockSize(block);
  position_ = 0;
  return IInputPipe();
}

int16_t CHandInputPipe::ReadData(void* destination, uint32_t count) {
  if (block_ == nullptr) return kStatusRefused;
  if (!Fits(position_, count, size_)) return kStatusEndOfData;
  CopyOrSkip(destination, static_cast<uint8_t*>(block_) + position_, count);
  position_ += count;
  return kStatusOk;
}

int16_t CHandOutputPipe::IHandOutputPipe(MemBlock& block) {
  block = nullptr;
  if (const int16_t status = Host().NewMemBlock(&block, 0); status != kStatusOk) return status;
  block_ = &block;
  position_ = 0;
  return IOutputPipe();
}

int16_t CHandOutputPipe::IHandOutputPipe(MemBlock* block, uint32_t start) {
  if (block == nullptr || *block == nullptr || start > Host().GetBlockSize(*block)) return kStatusRefused;
  block_ = block;
  position_ = start;
  return IOutputPipe();
}

void CHandOutputPipe::PreAllocWrite(uint32_t count) {
  if (block_ == nullptr || count > UINT32_MAX - position_) return;
  if (Host().GetBlockSize(*block_) < position_ + count) Host().ResizeMemBlock(block_, position_ + count);
}

int16_t CHandOutputPipe::WriteData(const void* source, uint32_t count) {
  if (block_ == nullptr || *block_ == nullptr) return kStatusRefused;
  if (count > UINT32_MAX - position_) return kStatusOutOfMemory;
  if (Host().GetBlockSize(*block_) < position_ + count) {
    if (const int16_t status = Host().ResizeMemBlock(block_, position_ + count); status != kStatusOk) return status;
  }
  CopyOrSkip(static_cast<uint8_t*>(*block_) + position_, source, count);
  position_ += count;
  return kStatusOk;
}

CResourceInputPipe::~CResourceInputPipe() { Close(); }

int16_t CResourceInputPipe::IResourceInputPipe(const char*, int16_t) { return kStatusRefused; }

int16_t CResourceInputPipe::Close() {
  block_ = nullptr;
  size_ = 0;
  position_ = 0;
  return kStatusOk;
}

int16_t CResourceOutputPipe::IResourceOutputPipe(const char*, int16_t) {
  block_ = nullptr;
  return kStatusOk;
}

int16_t CResourceOutputPipe::Close() { return kStatusOk; }

int16_t CHGLOBALInputPipe::IHGLOBALInputPipe(void* global) {
  if (global == nullptr) return kStatusRefused;
  global_ = global;
  size_ = uint32_t(platform::GlobalSize(global));
  position_ = 0;
  return IInputPipe();
}

int16_t CHGLOBALInputPipe::ReadData(void* destination, uint32_t count) {
  if (global_ == nullptr) return kStatusRefused;
  if (!Fits(position_, count, size_)) return kStatusEndOfData;
  if (destination != nullptr && count != 0) {
    auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(global_));
    if (bytes == nullptr) return kStatusOutOfMemory;
    std::memcpy(destination, bytes + position_, count);
    platform::GlobalUnlock(global_);
  }
  position_ += count;
  return kStatusOk;
}

int16_t CHGLOBALOutputPipe::IHGLOBALOutputPipe(void*& global) {
  global = platform::GlobalAlloc(kGlobalFlags, 0);
  if (global == nullptr) return kStatusOutOfMemory;
  global_ = &global;
  position_ = 0;
  return IOutputPipe();
}

int16_t CHGLOBALOutputPipe::IHGLOBALOutputPipe(void** global, uint32_t start) {
  if (global == nullptr || *global == nullptr || start > platform::GlobalSize(*global)) return kStatusRefused;
  global_ = global;
  position_ = start;
  return IOutputPipe();
}

void CHGLOBALOutputPipe::PreAllocWrite(uint32_t count) {
  if (global_ == nullptr || count > UINT32_MAX - position_) return;
  if (void* grown = platform::GlobalReAlloc(*global_, position_ + count, kGlobalFlags)) *global_ = grown;
}

int16_t CHGLOBALOutputPipe::WriteData(const void* source, uint32_t count) {
  if (global_ == nullptr || *global_ == nullptr) return kStatusRefused;
  if (count > UINT32_MAX - position_) return kStatusOutOfMemory;
  if (platform::GlobalSize(*global_) < position_ + count) {
    void* grown = platform::GlobalReAlloc(*global_, position_ + count, kGlobalFlags);
    if (grown == nullptr) return kStatusOutOfMemory;
    *global_ = grown;
  }
  auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(*global_));
  if (bytes == nullptr) return kStatusOutOfMemory;
  CopyOrSkip(bytes + position_, source, count);
  platform::GlobalUnlock(*global_);
  position_ += count;
  return kStatusOk;
}

int16_t CMemInputPipe::IMemInputPipe(const void* address, uint32_t size) {
  if (address == nullptr && size != 0) return kStatusRefused;
  cursor_ = static_cast<const uint8_t*>(address);
  left_ = size;
  return IInputPipe();
}

int16_t CMemInputPipe::ReadData(void* destination, uint32_t count) {
  if (count > left_) return kStatusEndOfData;
  CopyOrSkip(destination, cursor_, count);
  cursor_ += count;
  left_ -= count;
  return kStatusOk;
}

int16_t CMemOutputPipe::IMemOutputPipe(void* address, uint32_t size) {
  if (address == nullptr && size != 0) return kStatusRefused;
  cursor_ = static_cast<uint8_t*>(address);
  left_ = size;
  return IOutputPipe();
}

int16_t CMemOutputPipe::WriteData(const void* source, uint32_t count) {
  if (count > left_) return kStatusDiskFull;
  CopyOrSkip(cursor_, source, count);
  cursor_ += count;
  left_ -= count;
  return kStatusOk;
}

}  // namespace lm::legacydoc
