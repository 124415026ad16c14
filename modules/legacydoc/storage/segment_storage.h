// CSegmentStorage packs variable elements into segments (host blocks kept
// below 64 KB, so that offsets inside a segment fit 16 bits); CDualStorage
// gives every element a fixed part and a variable data part.
#pragma once

#include <cstdint>

#include "storage/hand_storage.h"

namespace lm::legacydoc {

// One per element; 12 bytes in streams.
struct TSegmentArrayElementInfo {
  int32_t size;
  int32_t segment;  // 0 = none
  int32_t offset;
};
static_assert(sizeof(TSegmentArrayElementInfo) == 12);

inline constexpr int32_t kSegmentLimit = 0x10000;

class LM_EXPORT CSegmentStorage : public CVariableStorage {
 public:
  int16_t XCreate(int32_t& n, uint8_t flag) override;
  void Destroy(int32_t n) override;
  void Purge(int32_t n) override;
  int32_t Elements() override { return records_.Count(); }
  int16_t SetCount(int32_t n) override;
  int32_t GetSize(int32_t n) override;
  int16_t Alloc(int32_t n, int32_t size) override;
  // Keeps the segment below 64 KB: an element that would take it there moves
  // to another segment.
  int16_t Realloc(int32_t n, int32_t size) override;
  void Unalloc(int32_t n) override;
  int32_t SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) override;
  void SetCIdentifier(int32_t identifier) override;

  int16_t ISegmentArray(int32_t growCount, uint8_t useHandle);
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);
  int32_t Size();
  void* Lock(int32_t n);
  void Unlock(int32_t n);
  // Null for an element without data.
  void* GetPtr(int32_t n);
  TSegmentArrayElementInfo* Element(int32_t n);
  int32_t FindSegment(int32_t size);
  void AdjustOffsets(int32_t segment, int32_t offset, int32_t delta);
  CHandArray& Segments() { return segments_; }

 private:
  // Takes the element's bytes out of its segment; its record is not changed.
  void RemoveBytes(const TSegmentArrayElementInfo& record);
  int16_t Place(int32_t size, int32_t& segment, int32_t& offset);
  bool Valid(const TSegmentArrayElementInfo& record);

  CFixedArray records_;
  CHandArray segments_;
};

class LM_EXPORT CDualStorage : public CVariableStorage {
 public:
  int16_t XCreate(int32_t& n, uint8_t flag) override;
  void Destroy(int32_t n) override;
  void Purge(int32_t n) override { data_.Purge(n); }
  int32_t Elements() override { return fixed_.Elements(); }
  int16_t SetCount(int32_t n) override;
  int16_t SetSize(int32_t n, int32_t size) override { return data_.SetSize(n, size); }
  int32_t GetSize(int32_t n) override { return data_.GetSize(n); }
  int32_t SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) override;
  void SetCIdentifier(int32_t identifier) override;

  int16_t IDualArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);
  int32_t Size() { return fixed_.Size() + data_.Size(); }
  int32_t GetElementSize() const { return fixed_.GetElementSize(); }
  void* Lock() { return fixed_.Lock(); }
  void Unlock() { fixed_.Unlock(); }
  void* LockData(int32_t n) { return data_.Lock(n); }
  void UnlockData(int32_t n) { data_.Unlock(n); }
  void* GetPtr(int32_t n) { return n >= 1 ? fixed_.GetPtr(n) : nullptr; }
  void* GetDataPtr(int32_t n) { return data_.GetPtr(n); }

 private:
  CFixedStorage fixed_;
  CSegmentStorage data_;
};

class LM_EXPORT CSegmentArray : public CSegmentStorage, public CArray {
 public:
  CSegmentArray() { storage_ = this; }
};

class LM_EXPORT CDualArray : public CDualStorage, public CArray {
 public:
  CDualArray() { storage_ = this; }
};

}  // namespace lm::legacydoc
