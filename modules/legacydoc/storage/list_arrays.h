// Array kinds with a record per element: CListArray removes elements into a
// sorted free list and reuses them (numbers never change), CReferenceArray
// counts references. The concrete containers join them with a storage.
#pragma once

#include <cstdint>

#include "storage/segment_storage.h"

namespace lm::legacydoc {

class LM_EXPORT CSharedArray : public CArray {
 public:
  int16_t ISharedArray(int32_t growCount, uint8_t useHandle);
  // Reserves a slice of every record; its offset comes back.
  void ISharedArrayData(int32_t size, int32_t& offset);
  void* GetSharedData(int32_t n, int32_t offset);
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);
  int32_t Size() const { return records_.Size() + 4; }

 protected:
  CFixedArray records_;
  int32_t recordSize_ = 0;
};

class LM_EXPORT CListArray : public CSharedArray {
 public:
  CListArray();
  int16_t Add(int32_t& n) override;
  void Remove(int32_t n) override;
  int32_t Count() override;
  int32_t First() override;
  int32_t Last() override;
  int32_t Next(int32_t n) override;
  int32_t Prev(int32_t n) override;
  virtual uint8_t IsFreeElement(int32_t n);

  int32_t PopFreeElement();
  int32_t& NextFreeElement(int32_t n);
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);
  int32_t Size() const { return CSharedArray::Size() + 12; }
  int32_t FirstFree() const { return firstFree_; }
  int32_t FreeCount() const { return freeCount_; }

 protected:
  // Swaps the 32-bit value at `offset` of every record.
  void SwapSlice(int32_t offset);

 private:
  bool FreeListIsSound();

  int32_t firstFree_ = 0;
  int32_t freeCount_ = 0;
  int32_t linkOffset_ = 0;
};

class LM_EXPORT CReferenceArray : public CListArray {
 public:
  CReferenceArray();
  int16_t Add(int32_t& n) override;
  void Remove(int32_t n) override;
  void Clone(int32_t n);
  int32_t CountReferences(int32_t n);
  int32_t& ReferenceCount(int32_t n);
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);
  int32_t Size() const { return CListArray::Size() + 4; }

 private:
  int32_t countOffset_ = 0;
};

// A storage kind joined with a list or reference kind: one identifier for
// both parts, and a stream of the array part followed by the storage.
template <typename Storage, typename Kind>
class CJoinedArray : public Storage, public Kind {
 public:
  CJoinedArray() { this->storage_ = this; }
  int16_t Read(CInputPipe* pipe) {
    if (const int16_t status = Kind::Read(pipe); status != kStatusOk) return status;
    if (const int16_t status = Storage::Read(pipe); status != kStatusOk) return status;
    // Every record belongs to one element of the storage.
    if (Storage::Elements() != this->records_.Count()) {
      Storage::SetCount(0);
      this->records_.SetCount(0);
      return kStatusRefused;
    }
    return kStatusOk;
  }
  int16_t Write(COutputPipe* pipe) {
    if (const int16_t status = Kind::Write(pipe); status != kStatusOk) return status;
    return Storage::Write(pipe);
  }
  int32_t Size() { return Kind::Size() + Storage::Size(); }
  void SetCIdentifier(int32_t identifier) override { Storage::SetCIdentifier(identifier); }
  int32_t SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) override {
    return Storage::SetBaseClassMemId(baseClassMemId, memId);
  }

 protected:
  // Both parts carry the container's identifier before they are made.
  int16_t Begin(int32_t growCount, uint8_t useHandle) {
    SetCIdentifier(this->GetCIdentifier());
    return Kind::ISharedArray(growCount, useHandle);
  }
};

class LM_EXPORT CFixedListArray : public CJoinedArray<CFixedStorage, CListArray> {
 public:
  int16_t IFixedListArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
};

class LM_EXPORT CDualListArray : public CJoinedArray<CDualStorage, CListArray> {
 public:
  int16_t IDualListArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
};

class LM_EXPORT CFixedReferenceArray : public CJoinedArray<CFixedStorage, CReferenceArray> {
 public:
  int16_t IFixedReferenceArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
};

class LM_EXPORT CVariableReferenceArray : public CJoinedArray<CSegmentStorage, CReferenceArray> {
 public:
  int16_t IVariableReferenceArray(int32_t growCount, uint8_t useHandle);
};

class LM_EXPORT CDualReferenceArray : public CJoinedArray<CDualStorage, CReferenceArray> {
 public:
  int16_t IDualReferenceArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
};

}  // namespace lm::legacydoc
