// CFixedArray, CFixedSortedArray and BinarySearch.
#include "storage/fixed_array.h"

#include <cstring>

#include "shell/module_globals.h"
#include "storage/pipe.h"

namespace lm::legacydoc {

int32_t BinarySearch(const void* key, int32_t count, CompareProc compare, intptr_t user, uint8_t* found) {
  if (found != nullptr) *found = 0;
  if (count <= 0) return 0;
  int32_t low = 1;
  int32_t high = count;
  int32_t mid = 0;
  int16_t order = 0;
  while (high >= low) {
    mid = (low + high) >> 1;
    order = compare(key, mid, user);
    if (order == 0) {
      if (found != nullptr) *found = 1;
      return mid;
    }
    if (order < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return order > 0 ? mid + 1 : mid;
}

CFixedArray::~CFixedArray() {
  if (block_ == nullptr) return;
  if (isHandle_) {
    Host().FreeTempBlock(static_cast<HostHandle>(block_));
  } else {
    Host().FreeMemBlock(block_);
  }
}

int16_t CFixedArray::IFixedArray(int32_t elementSize, int32_t, uint8_t useHandle) {
  if (elementSize <= 0 || block_ != nullptr) return kStatusRefused;
  isHandle_ = useHandle;
  block_ =
      useHandle ? static_cast<void*>(Host().NewHostHandle(0, kMemFlagPlain)) : Host().AllocMemBlock(0, kMemFlagPlain);
  if (block_ == nullptr) return kStatusOutOfMemory;
  elementSize_ = elementSize;
  count_ = 0;
  return kStatusOk;
}

int16_t CFixedArray::Resize(int64_t elements) {
  if (block_ == nullptr) return kStatusRefused;
  const int64_t bytes = elements * elementSize_;
  if (bytes > INT32_MAX) return kStatusOutOfMemory;
  if (isHandle_) return Host().ResizeHostHandle(static_cast<HostHandle>(block_), uint32_t(bytes));
  return Host().ResizeMemBlock(&block_, uint32_t(bytes));
}

uint8_t* CFixedArray::Bytes() {
  if (block_ == nullptr) return nullptr;
  return static_cast<uint8_t*>(isHandle_ ? Host().GetTempBlockPointer(static_cast<HostHandle>(block_)) : block_);
}

int16_t CFixedArray::Add(int32_t& n) {
  if (const int16_t status = Resize(int64_t(count_) + 2); status != kStatusOk) return status;
  n = ++count_;
  return kStatusOk;
}

uint8_t CFixedArray::Insert(int32_t position) {
  int32_t added = 0;
  if (Add(added) != kStatusOk) return 0;
  if (position < 1) position = 1;
  if (position < count_) {
    uint8_t* bytes = Bytes();
    std::memmove(bytes + int64_t(position + 1) * elementSize_, bytes + int64_t(position) * elementSize_,
                 size_t(count_ - position) * elementSize_);
  }
  return 1;
}

void CFixedArray::Remove(int32_t n) {
  if (n < 1 || n > count_) return;
  if (n < count_) {
    uint8_t* bytes = Bytes();
    std::memmove(bytes + int64_t(n) * elementSize_, bytes + int64_t(n + 1) * elementSize_,
                 size_t(count_ - n) * elementSize_);
  }
  Resize(count_);
  --count_;
}

int16_t CFixedArray::SetCount(int32_t n) {
  if (n < 0) return kStatusRefused;
  if (const int16_t status = Resize(int64_t(n) + 1); status != kStatusOk) return status;
  count_ = n;
  return kStatusOk;
}

void* CFixedArray::GetPtr(int32_t n) {
  if (n < 0 || n > count_ || (n == 0 && count_ == 0)) return nullptr;
  uint8_t* bytes = Bytes();
  return bytes != nullptr ? bytes + int64_t(n) * elementSize_ : nullptr;
}

void* CFixedArray::Lock() {
  if (block_ == nullptr) return nullptr;
  return isHandle_ ? Host().LockHandle(static_cast<HostHandle>(block_)) : block_;
}

void CFixedArray::Unlock() {
  if (block_ != nullptr && isHandle_) Host().UnlockHandle(static_cast<HostHandle>(block_));
}

int16_t CFixedArray::Write(COutputPipe* pipe) {
  const uint32_t elementSize = uint32_t(elementSize_);
  const uint32_t count = uint32_t(count_);
  if (const int16_t status = WritePipeLong(pipe, &elementSize); status != kStatusOk) return status;
  if (const int16_t status = WritePipeLong(pipe, &count); status != kStatusOk) return status;
  if (count == 0) return kStatusOk;
  auto* bytes = static_cast<uint8_t*>(Lock());
  if (bytes == nullptr) return kStatusOutOfMemory;
  const int16_t status = WritePipeBytes(pipe, bytes + elementSize_, count * elementSize);
  Unlock();
  return status;
}

int16_t CFixedArray::Read(CInputPipe* pipe) {
  uint32_t elementSize = 0;
  uint32_t count = 0;
  int16_t status = ReadPipeLong(pipe, &elementSize);
  if (status == kStatusOk) status = ReadPipeLong(pipe, &count);
  if (status == kStatusOk && (elementSize == 0 || int32_t(elementSize) < 0 || int32_t(count) < 0 ||
                              (int64_t(count) + 1) * elementSize > INT32_MAX)) {
    status = kStatusRefused;
  }
  if (status == kStatusOk) {
    elementSize_ = int32_t(elementSize);
    status = SetCount(int32_t(count));
  }
  if (status == kStatusOk && count != 0) {
    auto* bytes = static_cast<uint8_t*>(Lock());
    status = bytes != nullptr ? ReadPipeBytes(pipe, bytes + elementSize_, count * elementSize) : kStatusOutOfMemory;
    if (bytes != nullptr) Unlock();
  }
  if (status != kStatusOk) SetCount(0);
  return status;
}

int16_t CFixedSortedArray::IFixedSortedArray(int32_t elementSize, CompareProc compare, uint8_t useHandle) {
  compare_ = compare != nullptr ? compare : &CompareBytes;
  return IFixedArray(elementSize, 0, useHandle);
}

int16_t CFixedSortedArray::CompareBytes(const void* key, int32_t n, intptr_t user) {
  auto* array = reinterpret_cast<CFixedSortedArray*>(user);
  const auto* a = static_cast<const uint8_t*>(key);
  const auto* b = static_cast<const uint8_t*>(array->GetPtr(n));
  for (int32_t i = 0; i < array->GetElementSize(); ++i) {
    if (a[i] != b[i]) return int16_t(a[i] - b[i]);
  }
  return 0;
}

int32_t CFixedSortedArray::FindData(const void* key, uint8_t* found) {
  if (Count() == 0) {
    if (found != nullptr) *found = 0;
    return 1;
  }
  return BinarySearch(key, Count(), compare_, reinterpret_cast<intptr_t>(this), found);
}

int32_t CFixedSortedArray::AddData(const void* key) {
  const int32_t count = Count();
  int32_t position = 0;
  uint8_t found = 0;
  if (count != 0) {
    const int16_t last = compare_(key, count, reinterpret_cast<intptr_t>(this));
    if (last > 0) {
      position = count + 1;
    } else if (last == 0) {
      return count;
    } else {
      position = FindData(key, &found);
      if (found) return position;
    }
  }
  int32_t added = 0;
  if (Add(added) != kStatusOk) return 0;
  if (position == 0) position = 1;
  auto* bytes = static_cast<uint8_t*>(GetPtr(0));
  const int32_t size = GetElementSize();
  if (position < added) {
    std::memmove(bytes + int64_t(position + 1) * size, bytes + int64_t(position) * size,
                 size_t(added - position) * size);
  }
  std::memcpy(bytes + int64_t(position) * size, key, size_t(size));
  return position;
}

uint8_t CFixedSortedArray::RemoveData(const void* key) {
  uint8_t found = 0;
  const int32_t position = FindData(key, &found);
  if (found) Remove(position);
  return found;
}

}  // namespace lm::legacydoc
