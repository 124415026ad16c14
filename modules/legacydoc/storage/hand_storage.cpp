// CHandStorage.
#include "storage/hand_storage.h"

#include "shell/module_globals.h"
#include "storage/pipe.h"

namespace lm::legacydoc {

CHandStorage::~CHandStorage() {
  for (int32_t n = 1; n <= hands_.Count(); ++n) FreeBlock(n);
}

int16_t CHandStorage::IHandArray(uint8_t useHandle) {
  defaultHandle_ = useHandle;
  if (const int16_t status = hands_.IFixedArray(sizeof(void*), 0, 0); status != kStatusOk) return status;
  return infos_.IFixedArray(sizeof(HandInfo), 0, 0);
}

HandInfo* CHandStorage::GetHandInfo(int32_t n) {
  return n >= 1 && n <= infos_.Count() ? static_cast<HandInfo*>(infos_.GetPtr(n)) : nullptr;
}

int16_t CHandStorage::XCreate(int32_t& n, uint8_t flag) {
  int32_t hand = 0;
  if (const int16_t status = hands_.Add(hand); status != kStatusOk) return status;
  int32_t info = 0;
  if (const int16_t status = infos_.Add(info); status != kStatusOk) {
    hands_.Remove(hand);
    return status;
  }
  *HandOf(hand) = nullptr;
  *GetHandInfo(info) = HandInfo{0, 0, flag, nullptr};
  n = hand;
  return kStatusOk;
}

void CHandStorage::FreeBlock(int32_t n) {
  HandInfo* info = GetHandInfo(n);
  void** hand = HandOf(n);
  if (info == nullptr || hand == nullptr || *hand == nullptr) return;
  if (info->isHandle) {
    Host().FreeTempBlock(static_cast<HostHandle>(*hand));
  } else {
    Host().FreeMemBlock(*hand);
  }
  *hand = nullptr;
  info->size = 0;
  info->lockCount = 0;
  info->lockedPointer = nullptr;
}

void CHandStorage::Purge(int32_t n) { FreeBlock(n); }

void CHandStorage::Destroy(int32_t n) {
  if (GetHandInfo(n) == nullptr) return;
  Purge(n);
  hands_.Remove(n);
  infos_.Remove(n);
}

int16_t CHandStorage::SetCount(int32_t n) {
  const int32_t old = hands_.Count();
  if (n < 0) return kStatusRefused;
  if (n <= old) {
    for (int32_t i = n + 1; i <= old; ++i) FreeBlock(i);
    hands_.SetCount(n);
    infos_.SetCount(n);
    return kStatusOk;
  }
  if (const int16_t status = hands_.SetCount(n); status != kStatusOk) return status;
  if (const int16_t status = infos_.SetCount(n); status != kStatusOk) {
    hands_.SetCount(old);
    return status;
  }
  for (int32_t i = old + 1; i <= n; ++i) {
    *HandOf(i) = nullptr;
    *GetHandInfo(i) = HandInfo{0, 0, defaultHandle_, nullptr};
  }
  return kStatusOk;
}

int32_t CHandStorage::GetSize(int32_t n) {
  const HandInfo* info = GetHandInfo(n);
  return info != nullptr ? info->size : 0;
}

int16_t CHandStorage::Alloc(int32_t n, int32_t size) {
  HandInfo* info = GetHandInfo(n);
  if (info == nullptr || size < 0) return kStatusRefused;
  Host().BeginMemoryOwner(uint32_t(GetCIdentifier()));
  void* block = nullptr;
  int16_t status = kStatusOk;
  if (info->isHandle) {
    block = Host().NewHostHandle(uint32_t(size), kMemFlagPlain);
    if (block == nullptr) status = kStatusOutOfMemory;
  } else {
    status = Host().NewMemBlock(&block, uint32_t(size));
  }
  Host().EndMemoryOwner(uint32_t(GetCIdentifier()));
  if (status != kStatusOk) return status;
  FreeBlock(n);
  *HandOf(n) = block;
  info->size = size;
  return kStatusOk;
}

int16_t CHandStorage::Realloc(int32_t n, int32_t size) {
  HandInfo* info = GetHandInfo(n);
  void** hand = HandOf(n);
  if (info == nullptr || size < 0) return kStatusRefused;
  if (*hand == nullptr) return Alloc(n, size);
  Host().BeginMemoryOwner(uint32_t(GetCIdentifier()));
  void* block = *hand;
  const int16_t status = info->isHandle ? Host().ResizeHostHandle(static_cast<HostHandle>(block), uint32_t(size))
                                        : Host().ResizeMemBlock(&block, uint32_t(size));
  Host().EndMemoryOwner(uint32_t(GetCIdentifier()));
  *hand = block;
  if (status == kStatusOk) info->size = size;
  return status;
}

void CHandStorage::Unalloc(int32_t n) { Purge(n); }

void* CHandStorage::Lock(int32_t n) {
  HandInfo* info = GetHandInfo(n);
  if (info == nullptr) return nullptr;
  if (info->lockCount == 0) {
    void* hand = *HandOf(n);
    if (hand == nullptr) {
      info->lockedPointer = nullptr;
    } else {
      info->lockedPointer = info->isHandle ? Host().LockHandle(static_cast<HostHandle>(hand)) : hand;
    }
  }
  ++info->lockCount;
  return info->lockedPointer;
}

void CHandStorage::Unlock(int32_t n) {
  HandInfo* info = GetHandInfo(n);
  if (info == nullptr || info->lockCount == 0) return;
  if (--info->lockCount == 0) {
    void* hand = *HandOf(n);
    if (info->isHandle && hand != nullptr && info->lockedPointer != nullptr) {
      Host().UnlockHandle(static_cast<HostHandle>(hand));
    }
    info->lockedPointer = nullptr;
  }
}

void* CHandStorage::GetPtr(int32_t n) {
  const HandInfo* info = GetHandInfo(n);
  if (info == nullptr) return nullptr;
  void* hand = *HandOf(n);
  if (hand == nullptr) return nullptr;
  return info->isHandle ? Host().GetTempBlockPointer(static_cast<HostHandle>(hand)) : hand;
}

void* CHandStorage::GetHand(int32_t n) {
  void** hand = GetHandInfo(n) != nullptr ? HandOf(n) : nullptr;
  return hand != nullptr ? *hand : nullptr;
}

void CHandStorage::SetHand(int32_t n, void* block) {
  if (GetHandInfo(n) != nullptr) *HandOf(n) = block;
}

int32_t CHandStorage::Size() {
  int32_t size = 4;
  for (int32_t n = 1; n <= Elements(); ++n) size += GetSize(n) + 4;
  return size;
}

int16_t CHandStorage::Write(COutputPipe* pipe) {
  const uint32_t count = uint32_t(Elements());
  if (const int16_t status = WritePipeLong(pipe, &count); status != kStatusOk) return status;
  for (int32_t n = 1; n <= Elements(); ++n) {
    const uint32_t size = GetHand(n) != nullptr ? uint32_t(GetSize(n)) : 0;
    if (const int16_t status = WritePipeLong(pipe, &size); status != kStatusOk) return status;
    if (size == 0) continue;
    void* bytes = Lock(n);
    const int16_t status = bytes != nullptr ? WritePipeBytes(pipe, bytes, size) : kStatusOutOfMemory;
    Unlock(n);
    if (status != kStatusOk) return status;
  }
  return kStatusOk;
}

int16_t CHandStorage::Read(CInputPipe* pipe) {
  uint32_t count = 0;
  if (const int16_t status = ReadPipeLong(pipe, &count); status != kStatusOk) return status;
  if (int32_t(count) < 0) return kStatusRefused;
  if (const int16_t status = SetCount(int32_t(count)); status != kStatusOk) return status;
  for (int32_t n = 1; n <= int32_t(count); ++n) {
    uint32_t size = 0;
    if (const int16_t status = ReadPipeLong(pipe, &size); status != kStatusOk) return status;
    if (int32_t(size) < 0) return kStatusRefused;
    if (const int16_t status = SetSize(n, int32_t(size)); status != kStatusOk) return status;
    if (size == 0) continue;
    void* bytes = Lock(n);
    const int16_t status = bytes != nullptr ? ReadPipeBytes(pipe, bytes, size) : kStatusOutOfMemory;
    Unlock(n);
    if (status != kStatusOk) return status;
  }
  return kStatusOk;
}

int32_t CHandStorage::SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) {
  hands_.SetBaseClassMemId(baseClassMemId, memId + 2);
  infos_.SetBaseClassMemId(baseClassMemId, memId + 4);
  return CObject::SetBaseClassMemId(baseClassMemId, memId);
}

void CHandStorage::SetCIdentifier(int32_t identifier) {
  hands_.SetCIdentifier(identifier);
  infos_.SetCIdentifier(identifier);
  CObject::SetCIdentifier(identifier);
}

}  // namespace lm::legacydoc
