// Global blocks and heaps on the C allocator, with tables so that a wrong
// handle is refused instead of freed.
#include "platform/memory.h"

#include <sys/sysinfo.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/system.h"

namespace platform {
namespace {

struct Block {
  UINT flags;
  SIZE_T size;
  void* data;
  UINT locks = 0;
};

// Moveable blocks are found by handle, fixed ones by data address; a moveable
// handle is the address of its Block record.
struct GlobalState {
  std::mutex mutex;
  std::map<const void*, std::unique_ptr<Block>> blocks;
  std::map<const void*, const void*> handleOfData;
};

GlobalState& Globals() {
  static GlobalState state;
  return state;
}

void* NewData(SIZE_T bytes) { return std::calloc(bytes == 0 ? 1 : bytes, 1); }

Block* FindLocked(GlobalState& state, HGLOBAL handle) {
  const auto found = state.blocks.find(handle);
  if (found == state.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

bool Moveable(const Block& block) { return (block.flags & GMEM_MOVEABLE) != 0; }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  void* data = NewData(bytes);
  if (data == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto block = std::make_unique<Block>(Block{flags, bytes, data});
  const void* handle = (flags & GMEM_MOVEABLE) != 0 ? static_cast<const void*>(block.get()) : data;
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  state.handleOfData[data] = handle;
  state.blocks[handle] = std::move(block);
  return const_cast<void*>(handle);
}

LPVOID GlobalLock(HGLOBAL handle) {
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  Block* block = FindLocked(state, handle);
  if (block == nullptr) return nullptr;
  if (Moveable(*block)) ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  Block* block = FindLocked(state, handle);
  if (block == nullptr) return 0;
  if (block->locks == 0) {
    SetLastError(Moveable(*block) ? ERROR_NOT_LOCKED : ERROR_SUCCESS);
    return 0;
  }
  if (--block->locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return 0;
  }
  return 1;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  const Block* block = FindLocked(state, handle);
  return block == nullptr ? 0 : block->size;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  Block* block = FindLocked(state, handle);
  if (block == nullptr) return nullptr;
  if ((flags & GMEM_MODIFY) != 0) return handle;
  if (bytes <= block->size) {
    block->size = bytes;
    return handle;
  }
  const bool mayMove =
      Moveable(*block) ? block->locks == 0 || (flags & GMEM_MOVEABLE) != 0 : (flags & GMEM_MOVEABLE) != 0;
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = NewData(bytes);
  if (data == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(data, block->data, block->size);
  std::free(block->data);
  state.handleOfData.erase(block->data);
  block->data = data;
  block->size = bytes;
  if (Moveable(*block)) {
    state.handleOfData[data] = handle;
    return handle;
  }
  // A fixed block's handle is its address: it moves with the data.
  auto record = std::move(state.blocks[handle]);
  state.blocks.erase(handle);
  state.handleOfData[data] = data;
  state.blocks[data] = std::move(record);
  return data;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  if (handle == nullptr) return nullptr;
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  const auto found = state.blocks.find(handle);
  if (found == state.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
  }
  state.handleOfData.erase(found->second->data);
  std::free(found->second->data);
  state.blocks.erase(found);
  return nullptr;
}

HGLOBAL GlobalHandle(LPCVOID data) {
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  const auto found = state.handleOfData.find(data);
  if (found == state.handleOfData.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(found->second);
}

UINT GlobalFlags(HGLOBAL handle) {
  GlobalState& state = Globals();
  std::lock_guard lock(state.mutex);
  const Block* block = FindLocked(state, handle);
  return block == nullptr ? 0x8000u : (block->locks & 0xFF);
}

namespace {

struct Heap {
  std::map<void*, SIZE_T> blocks;
};

struct HeapState {
  std::mutex mutex;
  std::map<const void*, std::unique_ptr<Heap>> heaps;
};

HeapState& Heaps() {
  static HeapState state;
  return state;
}

Heap* FindHeapLocked(HeapState& state, HANDLE handle) {
  const auto found = state.heaps.find(handle);
  if (found == state.heaps.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

}  // namespace

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  auto heap = std::make_unique<Heap>();
  HANDLE handle = heap.get();
  HeapState& state = Heaps();
  std::lock_guard lock(state.mutex);
  state.heaps[handle] = std::move(heap);
  return handle;
}

LPVOID HeapAlloc(HANDLE handle, DWORD, SIZE_T bytes) {
  HeapState& state = Heaps();
  std::lock_guard lock(state.mutex);
  Heap* heap = FindHeapLocked(state, handle);
  if (heap == nullptr) return nullptr;
  void* data = NewData(bytes);
  if (data != nullptr) heap->blocks[data] = bytes;
  return data;
}

LPVOID HeapReAlloc(HANDLE handle, DWORD, LPVOID block, SIZE_T bytes) {
  HeapState& state = Heaps();
  std::lock_guard lock(state.mutex);
  Heap* heap = FindHeapLocked(state, handle);
  if (heap == nullptr) return nullptr;
  const auto found = heap->blocks.find(block);
  if (found == heap->blocks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* data = NewData(bytes);
  if (data == nullptr) return nullptr;
  std::memcpy(data, block, std::min(bytes, found->second));
  std::free(block);
  heap->blocks.erase(found);
  heap->blocks[data] = bytes;
  return data;
}

BOOL HeapFree(HANDLE handle, DWORD, LPVOID block) {
  if (block == nullptr) return 1;
  HeapState& state = Heaps();
  std::lock_guard lock(state.mutex);
  Heap* heap = FindHeapLocked(state, handle);
  if (heap == nullptr || heap->blocks.erase(block) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::free(block);
  return 1;
}

SIZE_T HeapSize(HANDLE handle, DWORD, LPCVOID block) {
  HeapState& state = Heaps();
  std::lock_guard lock(state.mutex);
  Heap* heap = FindHeapLocked(state, handle);
  if (heap == nullptr) return SIZE_T(-1);
  const auto found = heap->blocks.find(const_cast<void*>(block));
  return found == heap->blocks.end() ? SIZE_T(-1) : found->second;
}

BOOL HeapDestroy(HANDLE handle) {
  HeapState& state = Heaps();
  std::lock_guard lock(state.mutex);
  const auto found = state.heaps.find(handle);
  if (found == state.heaps.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  for (const auto& [data, size] : found->second->blocks) std::free(data);
  state.heaps.erase(found);
  return 1;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  if (status == nullptr) return;
  struct sysinfo info {};
  ::sysinfo(&info);
  const SIZE_T unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  status->dwLength = sizeof *status;
  status->dwTotalPhys = SIZE_T(info.totalram) * unit;
  status->dwAvailPhys = SIZE_T(info.freeram + info.bufferram) * unit;
  status->dwTotalPageFile = SIZE_T(info.totalswap) * unit;
  status->dwAvailPageFile = SIZE_T(info.freeswap) * unit;
  status->dwMemoryLoad = status->dwTotalPhys == 0 ? 0 : DWORD(100 - (status->dwAvailPhys * 100) / status->dwTotalPhys);
  status->dwTotalVirtual = SIZE_T(1) << 47;
  status->dwAvailVirtual = status->dwTotalVirtual;
}

uint64_t WorkingMemoryBound() {
  constexpr uint64_t kDefaultMebibytes = 1024;
  const char* text = std::getenv(kWorkingMemorySetting);
  if (text == nullptr || *text == '\0') return kDefaultMebibytes << 20;
  char* end = nullptr;
  const unsigned long long mebibytes = std::strtoull(text, &end, 10);
  // Past 2^43 MiB the bytes would not fit: no such setting is meant.
  if (*end != '\0' || mebibytes == 0 || mebibytes > (1ULL << 43)) return kDefaultMebibytes << 20;
  return uint64_t(mebibytes) << 20;
}

std::string WorkingMemoryText() {
  const uint64_t bound = WorkingMemoryBound();
  return "at most " + std::to_string(bound) + " bytes (" + kWorkingMemorySetting + "=" + std::to_string(bound >> 20) +
         ")";
}

}  // namespace platform
