// CSharedArray, CListArray, CReferenceArray and their containers.
#include "storage/list_arrays.h"

#include <cstring>

#include "storage/pipe.h"

namespace lm::legacydoc {
namespace {
constexpr int32_t kInUse = -1;
}  // namespace

int16_t CSharedArray::ISharedArray(int32_t growCount, uint8_t useHandle) {
  return records_.IFixedArray(recordSize_, growCount, useHandle);
}

void CSharedArray::ISharedArrayData(int32_t size, int32_t& offset) {
  offset = recordSize_;
  recordSize_ += size;
}

void* CSharedArray::GetSharedData(int32_t n, int32_t offset) {
  auto* record = static_cast<uint8_t*>(n >= 1 ? records_.GetPtr(n) : nullptr);
  return record != nullptr ? record + offset : nullptr;
}

int16_t CSharedArray::Write(COutputPipe* pipe) {
  const uint32_t size = uint32_t(recordSize_);
  if (const int16_t status = WritePipeLong(pipe, &size); status != kStatusOk) return status;
  return records_.Write(pipe);
}

int16_t CSharedArray::Read(CInputPipe* pipe) {
  uint32_t size = 0;
  if (const int16_t status = ReadPipeLong(pipe, &size); status != kStatusOk) return status;
  if (int32_t(size) != recordSize_) return kStatusRefused;
  if (const int16_t status = records_.Read(pipe); status != kStatusOk) return status;
  if (records_.GetElementSize() != recordSize_) {
    records_.SetCount(0);
    return kStatusRefused;
  }
  return kStatusOk;
}

CListArray::CListArray() { ISharedArrayData(4, linkOffset_); }

int32_t& CListArray::NextFreeElement(int32_t n) { return *static_cast<int32_t*>(GetSharedData(n, linkOffset_)); }

uint8_t CListArray::IsFreeElement(int32_t n) {
  auto* link = static_cast<int32_t*>(GetSharedData(n, linkOffset_));
  return link != nullptr && *link != kInUse ? 1 : 0;
}

int32_t CListArray::PopFreeElement() {
  const int32_t head = firstFree_;
  if (head == 0) return 0;
  firstFree_ = NextFreeElement(head);
  if (--freeCount_ == 0) firstFree_ = 0;
  return head;
}

int16_t CListArray::Add(int32_t& n) {
  n = PopFreeElement();
  if (n == 0) {
    if (const int16_t status = storage_->XCreate(n, 0); status != kStatusOk) return status;
    int32_t record = 0;
    if (const int16_t status = records_.Add(record); status != kStatusOk) {
      storage_->Destroy(n);
      return status;
    }
  }
  NextFreeElement(n) = kInUse;
  return kStatusOk;
}

void CListArray::Remove(int32_t n) {
  if (n < 1 || n > records_.Count() || IsFreeElement(n)) return;
  if (firstFree_ == 0 || firstFree_ > n) {
    NextFreeElement(n) = firstFree_;
    firstFree_ = n;
  } else {
    int32_t at = firstFree_;
    while (NextFreeElement(at) != 0 && NextFreeElement(at) < n) at = NextFreeElement(at);
    NextFreeElement(n) = NextFreeElement(at);
    NextFreeElement(at) = n;
  }
  ++freeCount_;
  storage_->Purge(n);
}

int32_t CListArray::Count() { return storage_->Elements() - freeCount_; }

int32_t CListArray::First() {
  for (int32_t n = 1; n <= records_.Count(); ++n) {
    if (!IsFreeElement(n)) return n;
  }
  return 0;
}

int32_t CListArray::Last() {
  for (int32_t n = records_.Count(); n >= 1; --n) {
    if (!IsFreeElement(n)) return n;
  }
  return 0;
}

int32_t CListArray::Next(int32_t n) {
  for (int32_t m = n + 1; m <= records_.Count(); ++m) {
    if (!IsFreeElement(m)) return m;
  }
  return 0;
}

int32_t CListArray::Prev(int32_t n) {
  for (int32_t m = n - 1; m >= 1; --m) {
    if (!IsFreeElement(m)) return m;
  }
  return 0;
}

void CListArray::SwapSlice(int32_t offset) {
  for (int32_t n = 1; n <= records_.Count(); ++n) SwapLongs(GetSharedData(n, offset), 1);
}

int16_t CListArray::Write(COutputPipe* pipe) {
  const uint32_t head[3] = {uint32_t(firstFree_), uint32_t(freeCount_), uint32_t(linkOffset_)};
  for (const uint32_t& value : head) {
    if (const int16_t status = WritePipeLong(pipe, &value); status != kStatusOk) return status;
  }
  if (pipe->Swapped()) SwapSlice(linkOffset_);
  const int16_t status = CSharedArray::Write(pipe);
  if (pipe->Swapped()) SwapSlice(linkOffset_);
  return status;
}

// A free list from a stream: ascending, inside the records, as long as the
// free count says, so that no walk can run away.
bool CListArray::FreeListIsSound() {
  int32_t seen = 0;
  int32_t last = 0;
  for (int32_t at = firstFree_; at != 0; at = NextFreeElement(at)) {
    if (at <= last || at > records_.Count() || ++seen > freeCount_) return false;
    last = at;
  }
  if (seen != freeCount_) return false;
  int32_t free = 0;
  for (int32_t n = 1; n <= records_.Count(); ++n) free += IsFreeElement(n);
  return free == freeCount_;
}

int16_t CListArray::Read(CInputPipe* pipe) {
  uint32_t head[3] = {};
  for (uint32_t& value : head) {
    if (const int16_t status = ReadPipeLong(pipe, &value); status != kStatusOk) return status;
  }
  if (int32_t(head[2]) != linkOffset_) return kStatusRefused;
  if (const int16_t status = CSharedArray::Read(pipe); status != kStatusOk) return status;
  if (pipe->Swapped()) SwapSlice(linkOffset_);
  firstFree_ = int32_t(head[0]);
  freeCount_ = int32_t(head[1]);
  if (!FreeListIsSound()) {
    firstFree_ = 0;
    freeCount_ = 0;
    records_.SetCount(0);
    return kStatusRefused;
  }
  return kStatusOk;
}

CReferenceArray::CReferenceArray() { ISharedArrayData(4, countOffset_); }

int32_t& CReferenceArray::ReferenceCount(int32_t n) { return *static_cast<int32_t*>(GetSharedData(n, countOffset_)); }

int32_t CReferenceArray::CountReferences(int32_t n) {
  return n >= 1 && n <= records_.Count() && !IsFreeElement(n) ? ReferenceCount(n) : 0;
}

int16_t CReferenceArray::Add(int32_t& n) {
  if (const int16_t status = CListArray::Add(n); status != kStatusOk) return status;
  ReferenceCount(n) = 1;
  return kStatusOk;
}

void CReferenceArray::Clone(int32_t n) {
  if (CountReferences(n) > 0) ++ReferenceCount(n);
}

void CReferenceArray::Remove(int32_t n) {
  if (CountReferences(n) <= 0) return;
  if (--ReferenceCount(n) == 0) CListArray::Remove(n);
}

int16_t CReferenceArray::Write(COutputPipe* pipe) {
  const uint32_t offset = uint32_t(countOffset_);
  if (const int16_t status = WritePipeLong(pipe, &offset); status != kStatusOk) return status;
  if (pipe->Swapped()) SwapSlice(countOffset_);
  const int16_t status = CListArray::Write(pipe);
  if (pipe->Swapped()) SwapSlice(countOffset_);
  return status;
}

int16_t CReferenceArray::Read(CInputPipe* pipe) {
  uint32_t offset = 0;
  if (const int16_t status = ReadPipeLong(pipe, &offset); status != kStatusOk) return status;
  if (int32_t(offset) != countOffset_) return kStatusRefused;
  if (const int16_t status = CListArray::Read(pipe); status != kStatusOk) return status;
  if (pipe->Swapped()) SwapSlice(countOffset_);
  return kStatusOk;
}

int16_t CFixedListArray::IFixedListArray(int32_t elementSize, int32_t growCount, uint8_t useHandle) {
  if (const int16_t status = Begin(growCount, useHandle); status != kStatusOk) return status;
  return IFixedArray(elementSize, growCount, useHandle);
}

int16_t CDualListArray::IDualListArray(int32_t elementSize, int32_t growCount, uint8_t useHandle) {
  if (const int16_t status = Begin(growCount, useHandle); status != kStatusOk) return status;
  return IDualArray(elementSize, growCount, useHandle);
}

int16_t CFixedReferenceArray::IFixedReferenceArray(int32_t elementSize, int32_t growCount, uint8_t useHandle) {
  if (const int16_t status = Begin(growCount, useHandle); status != kStatusOk) return status;
  return IFixedArray(elementSize, growCount, useHandle);
}

int16_t CVariableReferenceArray::IVariableReferenceArray(int32_t growCount, uint8_t useHandle) {
  if (const int16_t status = Begin(growCount, useHandle); status != kStatusOk) return status;
  return ISegmentArray(growCount, useHandle);
}

int16_t CDualReferenceArray::IDualReferenceArray(int32_t elementSize, int32_t growCount, uint8_t useHandle) {
  if (const int16_t status = Begin(growCount, useHandle); status != kStatusOk) return status;
  return IDualArray(elementSize, growCount, useHandle);
}

}  // namespace lm::legacydoc
