// The storage and array interfaces, and CFixedStorage.
#include "storage/array_storage.h"

#include <cstring>

#include "storage/pipe.h"

namespace lm::legacydoc {

void CArrayStorage::Purge(int32_t) {}

int16_t CVariableStorage::SetSize(int32_t n, int32_t size) {
  if (size < 0) return kStatusRefused;
  const int32_t old = GetSize(n);
  if (size > old) return old != 0 ? Realloc(n, size) : Alloc(n, size);
  if (size == old) return kStatusOk;
  // A shrink always reports success; a failed one leaves the element as it was.
  if (size != 0) {
    Realloc(n, size);
  } else {
    Unalloc(n);
  }
  return kStatusOk;
}

int32_t CVariableStorage::GetSize(int32_t) { return 0; }
int16_t CVariableStorage::Alloc(int32_t, int32_t) { return kStatusRefused; }
int16_t CVariableStorage::Realloc(int32_t, int32_t) { return kStatusRefused; }
void CVariableStorage::Unalloc(int32_t) {}

int16_t CArray::Add(int32_t& n) { return storage_->XCreate(n, 0); }
void CArray::Remove(int32_t n) { storage_->Destroy(n); }
int32_t CArray::Count() { return storage_->Elements(); }
int32_t CArray::First() { return Count() != 0 ? 1 : 0; }
int32_t CArray::Last() { return Count(); }
int32_t CArray::Next(int32_t n) { return n == Count() ? 0 : n + 1; }
int32_t CArray::Prev(int32_t n) { return n - 1; }

int16_t CFixedStorage::IFixedArray(int32_t elementSize, int32_t growCount, uint8_t useHandle) {
  if (elementSize <= 0 || growCount < 0 || int64_t(elementSize) * growCount > INT32_MAX) return kStatusRefused;
  if (const int16_t status = block_.IStorage(elementSize * growCount, useHandle); status != kStatusOk) return status;
  if (const int16_t status = block_.SetSize(elementSize); status != kStatusOk) return status;
  elementSize_ = elementSize;
  count_ = 0;
  return kStatusOk;
}

int16_t CFixedStorage::XCreate(int32_t& n, uint8_t) {
  if (elementSize_ == 0) return kStatusRefused;
  if (block_.GetSize() > INT32_MAX - elementSize_) return kStatusOutOfMemory;
  if (const int16_t status = block_.SetSize(block_.GetSize() + elementSize_); status != kStatusOk) return status;
  n = ++count_;
  return kStatusOk;
}

void CFixedStorage::Destroy(int32_t n) {
  if (n < 1 || n > count_) return;
  if (n < count_) {
    auto* bytes = static_cast<uint8_t*>(block_.GetPtr());
    std::memmove(bytes + int64_t(n) * elementSize_, bytes + int64_t(n + 1) * elementSize_,
                 size_t(count_ - n) * elementSize_);
  }
  block_.SetSize(block_.GetSize() - elementSize_);
  --count_;
}

int16_t CFixedStorage::SetCount(int32_t n) {
  if (n < 0 || elementSize_ == 0 || (int64_t(n) + 1) * elementSize_ > INT32_MAX) return kStatusRefused;
  if (const int16_t status = block_.SetSize((n + 1) * elementSize_); status != kStatusOk) return status;
  count_ = n;
  return kStatusOk;
}

void* CFixedStorage::GetPtr(int32_t n) {
  if (n < 0 || n > count_) return nullptr;
  auto* bytes = static_cast<uint8_t*>(block_.GetPtr());
  return bytes != nullptr ? bytes + int64_t(n) * elementSize_ : nullptr;
}

int16_t CFixedStorage::Write(COutputPipe* pipe) {
  const uint32_t elementSize = uint32_t(elementSize_);
  if (const int16_t status = WritePipeLong(pipe, &elementSize); status != kStatusOk) return status;
  return block_.Write(pipe);
}

int16_t CFixedStorage::Read(CInputPipe* pipe) {
  uint32_t elementSize = 0;
  if (const int16_t status = ReadPipeLong(pipe, &elementSize); status != kStatusOk) return status;
  if (elementSize == 0 || int32_t(elementSize) < 0) return kStatusRefused;
  if (block_.GetStorageHand() == nullptr) {
    if (const int16_t status = block_.IStorage(0, 1); status != kStatusOk) return status;
  }
  if (const int16_t status = block_.Read(pipe); status != kStatusOk) return status;
  // The block must hold element 0 and whole elements.
  if (block_.GetSize() < int32_t(elementSize) || block_.GetSize() % int32_t(elementSize) != 0) {
    block_.SetSize(int32_t(elementSize));
    elementSize_ = int32_t(elementSize);
    count_ = 0;
    return kStatusRefused;
  }
  elementSize_ = int32_t(elementSize);
  count_ = block_.GetSize() / elementSize_ - 1;
  return kStatusOk;
}

int32_t CFixedStorage::SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) {
  block_.SetBaseClassMemId(baseClassMemId, memId + 1);
  return CObject::SetBaseClassMemId(baseClassMemId, memId);
}

void CFixedStorage::SetCIdentifier(int32_t identifier) {
  block_.SetCIdentifier(identifier);
  CObject::SetCIdentifier(identifier);
}

}  // namespace lm::legacydoc
