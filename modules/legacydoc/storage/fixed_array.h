// CFixedArray: fixed-size elements, numbered from 1, in one host block that
// grows by exactly one element per Add (element 0 is kept in front, never
// handed out). CFixedSortedArray keeps them sorted for BinarySearch.
#pragma once

#include <cstdint>

#include "storage/object.h"

namespace lm::legacydoc {

class CInputPipe;
class COutputPipe;

// Negative when the key sorts before element `n`, 0 when equal, positive after.
using CompareProc = int16_t (*)(const void* key, int32_t n, intptr_t user);

// The equal element's number when found, otherwise the number at which the
// key belongs; 0 for an empty range.
LM_EXPORT int32_t BinarySearch(const void* key, int32_t count, CompareProc compare, intptr_t user, uint8_t* found);

class LM_EXPORT CFixedArray : public CObject {
 public:
  ~CFixedArray() override;
  int16_t IFixedArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
  int16_t Add(int32_t& n);
  // Opens a place at `position` (0 counts as 1) for the caller to fill.
  uint8_t Insert(int32_t position);
  void Remove(int32_t n);
  int32_t Count() const { return count_; }
  int32_t GetElementSize() const { return elementSize_; }
  int16_t SetCount(int32_t n);
  // Null outside 0..Count.
  void* GetPtr(int32_t n);
  void* Lock();
  void Unlock();
  int32_t Size() const { return count_ * elementSize_ + 8; }
  int16_t Write(COutputPipe* pipe);
  int16_t Read(CInputPipe* pipe);

 private:
  int16_t Resize(int64_t elements);
  uint8_t* Bytes();

  void* block_ = nullptr;
  uint8_t isHandle_ = 0;
  int32_t elementSize_ = 0;
  int32_t count_ = 0;
};

class LM_EXPORT CFixedSortedArray : public CFixedArray {
 public:
  // Without a compare, elements sort by their bytes, as unsigned.
  int16_t IFixedSortedArray(int32_t elementSize, CompareProc compare, uint8_t useHandle);
  int32_t FindData(const void* key, uint8_t* found);
  // The element's position, or 0 when it could not be added; equal keys are
  // not added twice.
  int32_t AddData(const void* key);
  uint8_t RemoveData(const void* key);

 private:
  static int16_t CompareBytes(const void* key, int32_t n, intptr_t user);
  CompareProc compare_ = nullptr;
};

}  // namespace lm::legacydoc
