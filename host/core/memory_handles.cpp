// Relocatable handles: the handle is the address of a master pointer that the
// host keeps. The data moves on every resize of an unlocked handle, so a
// module using a pointer it did not lock again fails under the sanitizer;
// a locked handle keeps its address and cannot grow.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/memory_families.h"

namespace lm::host {
namespace {

// Never null, so that a locked empty handle still has an address.
uint8_t* NewData(uint64_t size) { return static_cast<uint8_t*>(std::malloc(std::max<uint64_t>(size, 1))); }

void HandlesFillFresh(uint8_t* bytes, uint64_t count, uint32_t flags) {
  std::memset(bytes, (flags & kMemFlagZeroed) ? 0 : kFreshByte, count);
}

HandleRecord* Expect(HostHandle handle, const char* operation) {
  if (handle == nullptr) return nullptr;
  Memory& memory = CurrentMemory();
  HandleRecord* record = memory.handles().Find(handle);
  if (record == nullptr) memory.ReportAssertFailure(std::string(operation) + ": not a live handle", "host memory", 0);
  return record;
}

HostHandle NewHostHandle(uint32_t size, uint32_t flags) { return CurrentMemory().handles().New(size, flags); }

int16_t ResizeHostHandle(HostHandle handle, uint32_t size) {
  Memory& memory = CurrentMemory();
  HandleRecord* record = Expect(handle, "ResizeHostHandle");
  if (record == nullptr) {
    memory.SetLastError(kMemErrorNotABlock);
    return kMemErrorNotABlock;
  }
  return memory.handles().Resize(*record, size);
}

void* LockHandle(HostHandle handle) {
  HandleRecord* record = Expect(handle, "LockHandle");
  if (record == nullptr) return nullptr;
  ++record->locks;
  return record->data;
}

void UnlockHandle(HostHandle handle) {
  HandleRecord* record = Expect(handle, "UnlockHandle");
  if (record == nullptr) return;
  if (record->locks == 0) {
    CurrentMemory().ReportAssertFailure("UnlockHandle: the handle is not locked", "host memory", 0);
    return;
  }
  --record->locks;
}

// Valid until the handle is next resized or freed.
void* GetTempBlockPointer(HostHandle handle) {
  HandleRecord* record = Expect(handle, "GetTempBlockPointer");
  return record ? record->data : nullptr;
}

void FreeTempBlock(HostHandle handle) {
  if (Expect(handle, "FreeTempBlock")) CurrentMemory().handles().Free(handle);
}

}  // namespace

void InstallHandleProcs(HostProcs& procs) {
  procs.NewHostHandle = &NewHostHandle;
  procs.ResizeHostHandle = &ResizeHostHandle;
  procs.LockHandle = &LockHandle;
  procs.UnlockHandle = &UnlockHandle;
  procs.GetTempBlockPointer = &GetTempBlockPointer;
  procs.FreeTempBlock = &FreeTempBlock;
}

MemHandles::~MemHandles() {
  while (!live_.empty()) Free(live_.begin()->first);
}

HostHandle MemHandles::New(uint64_t size, uint32_t flags) {
  const uint32_t owner = memory_.CurrentOwner();
  if (!memory_.Charge(owner, MemKind::Handle, size)) return nullptr;
  uint8_t* data = NewData(size);
  if (data == nullptr) {
    memory_.Release(owner, MemKind::Handle, size);
    memory_.SetLastError(kMemErrorOutOfMemory);
    return nullptr;
  }
  HandlesFillFresh(data, size, flags);
  auto record = std::make_unique<HandleRecord>(HandleRecord{data, size, flags, owner, 0});
  HostHandle handle = &record->data;
  live_.emplace(handle, std::move(record));
  return handle;
}

HandleRecord* MemHandles::Find(HostHandle handle) const {
  auto it = live_.find(handle);
  return it == live_.end() ? nullptr : it->second.get();
}

int16_t MemHandles::Resize(HandleRecord& record, uint64_t size) {
  if (record.locks > 0 && size > record.size) {
    memory_.SetLastError(kMemErrorOutOfMemory);
    return kMemErrorOutOfMemory;
  }
  if (!memory_.Resize(record.owner, record.size, size)) return kMemErrorOutOfMemory;
  if (record.locks > 0) {  // shrinking in place
    record.size = size;
    return kMemNoError;
  }
  uint8_t* data = NewData(size);
  if (data == nullptr) {
    memory_.Resize(record.owner, size, record.size);
    memory_.SetLastError(kMemErrorOutOfMemory);
    return kMemErrorOutOfMemory;
  }
  const uint64_t kept = std::min(record.size, size);
  std::memcpy(data, record.data, kept);
  HandlesFillFresh(data + kept, size - kept, record.flags);
  std::free(record.data);
  record.data = data;
  record.size = size;
  return kMemNoError;
}

void MemHandles::Free(HostHandle handle) {
  auto it = live_.find(handle);
  HandleRecord& record = *it->second;
  memory_.Release(record.owner, MemKind::Handle, record.size);
  std::free(record.data);
  live_.erase(it);
}

void MemHandles::AppendLive(uint32_t owner, std::vector<LiveAllocation>& out) const {
  for (const auto& [handle, record] : live_) {
    if (record->owner == owner) out.push_back({MemKind::Handle, owner, record->size, "", 0});
  }
}

}  // namespace lm::host
