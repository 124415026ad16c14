// CSegmentStorage and CDualStorage.
#include "storage/segment_storage.h"

#include <cstring>

#include "storage/pipe.h"

namespace lm::legacydoc {

int16_t CSegmentStorage::ISegmentArray(int32_t, uint8_t useHandle) {
  if (const int16_t status = records_.IFixedArray(sizeof(TSegmentArrayElementInfo), 0, 0); status != kStatusOk) {
    return status;
  }
  return segments_.IHandArray(useHandle);
}

TSegmentArrayElementInfo* CSegmentStorage::Element(int32_t n) {
  return n >= 1 && n <= records_.Count() ? static_cast<TSegmentArrayElementInfo*>(records_.GetPtr(n)) : nullptr;
}

// A record read from a stream must lie inside its segment.
bool CSegmentStorage::Valid(const TSegmentArrayElementInfo& record) {
  if (record.size == 0) return true;
  if (record.size < 0 || record.offset < 0 || record.segment < 1 || record.segment > segments_.Count()) return false;
  return int64_t(record.offset) + record.size <= segments_.GetSize(record.segment);
}

int16_t CSegmentStorage::XCreate(int32_t& n, uint8_t) {
  if (const int16_t status = records_.Add(n); status != kStatusOk) return status;
  *Element(n) = TSegmentArrayElementInfo{0, 0, 0};
  return kStatusOk;
}

void CSegmentStorage::Destroy(int32_t n) {
  if (Element(n) == nullptr) return;
  Purge(n);
  records_.Remove(n);
}

void CSegmentStorage::Purge(int32_t n) { SetSize(n, 0); }

int16_t CSegmentStorage::SetCount(int32_t n) {
  const int32_t old = records_.Count();
  if (n < 0) return kStatusRefused;
  if (n <= old) {
    for (int32_t i = n + 1; i <= old; ++i) Purge(i);
    records_.SetCount(n);
    return kStatusOk;
  }
  if (const int16_t status = records_.SetCount(n); status != kStatusOk) return status;
  for (int32_t i = old + 1; i <= n; ++i) *Element(i) = TSegmentArrayElementInfo{0, 0, 0};
  return kStatusOk;
}

int32_t CSegmentStorage::GetSize(int32_t n) {
  const TSegmentArrayElementInfo* record = Element(n);
  return record != nullptr ? record->size : 0;
}

void* CSegmentStorage::GetPtr(int32_t n) {
  const TSegmentArrayElementInfo* record = Element(n);
  if (record == nullptr || record->segment == 0) return nullptr;
  auto* bytes = static_cast<uint8_t*>(segments_.GetPtr(record->segment));
  return bytes != nullptr ? bytes + record->offset : nullptr;
}

void* CSegmentStorage::Lock(int32_t n) {
  const TSegmentArrayElementInfo* record = Element(n);
  if (record == nullptr || record->segment == 0) return nullptr;
  auto* bytes = static_cast<uint8_t*>(segments_.Lock(record->segment));
  return bytes != nullptr ? bytes + record->offset : nullptr;
}

void CSegmentStorage::Unlock(int32_t n) {
  const TSegmentArrayElementInfo* record = Element(n);
  if (record != nullptr && record->segment != 0) segments_.Unlock(record->segment);
}

int32_t CSegmentStorage::FindSegment(int32_t size) {
  for (int32_t s = segments_.Count(); s >= 1; --s) {
    if (int64_t(segments_.GetSize(s)) + size < kSegmentLimit) return s;
  }
  return 0;
}

// Room for `size` bytes at the end of a segment that stays below the limit,
// or in a new segment.
int16_t CSegmentStorage::Place(int32_t size, int32_t& segment, int32_t& offset) {
  segment = FindSegment(size);
  if (segment != 0) {
    offset = segments_.GetSize(segment);
    return segments_.SetSize(segment, offset + size);
  }
  if (const int16_t status = segments_.Add(segment); status != kStatusOk) return status;
  offset = 0;
  if (const int16_t status = segments_.SetSize(segment, size); status != kStatusOk) {
    segments_.Remove(segment);
    return status;
  }
  return kStatusOk;
}

int16_t CSegmentStorage::Alloc(int32_t n, int32_t size) {
  if (Element(n) == nullptr || size < 0) return kStatusRefused;
  int32_t segment = 0;
  int32_t offset = 0;
  if (const int16_t status = Place(size, segment, offset); status != kStatusOk) return status;
  *Element(n) = TSegmentArrayElementInfo{size, segment, offset};
  return kStatusOk;
}

void CSegmentStorage::RemoveBytes(const TSegmentArrayElementInfo& record) {
  const int32_t total = segments_.GetSize(record.segment);
  const int32_t end = record.offset + record.size;
  if (end != total) {
    auto* bytes = static_cast<uint8_t*>(segments_.GetPtr(record.segment));
    if (bytes == nullptr) return;
    std::memmove(bytes + record.offset, bytes + end, size_t(total - end));
    AdjustOffsets(record.segment, record.offset, -record.size);
  }
  segments_.SetSize(record.segment, total - record.size);
}

int16_t CSegmentStorage::Realloc(int32_t n, int32_t size) {
  TSegmentArrayElementInfo* record = Element(n);
  if (record == nullptr || size < 0) return kStatusRefused;
  if (record->segment == 0) return Alloc(n, size);
  const TSegmentArrayElementInfo old = *record;
  const int32_t total = segments_.GetSize(old.segment);
  const int32_t delta = size - old.size;
  const bool alone = old.offset == 0 && old.size == total;
  if (delta > 0 && int64_t(total) + delta >= kSegmentLimit && !alone) {
    // Growing in place would push the segment's offsets past 16 bits.
    int32_t segment = 0;
    int32_t offset = 0;
    if (const int16_t status = Place(size, segment, offset); status != kStatusOk) return status;
    auto* from = static_cast<uint8_t*>(segments_.GetPtr(old.segment));
    auto* to = static_cast<uint8_t*>(segments_.GetPtr(segment));
    if (from == nullptr || to == nullptr) return kStatusOutOfMemory;
    std::memcpy(to + offset, from + old.offset, size_t(old.size));
    RemoveBytes(old);
    *Element(n) = TSegmentArrayElementInfo{size, segment, offset};
    return kStatusOk;
  }
  if (delta > 0) {
    if (const int16_t status = segments_.SetSize(old.segment, total + delta); status != kStatusOk) return status;
  }
  auto* bytes = static_cast<uint8_t*>(segments_.GetPtr(old.segment));
  if (bytes == nullptr) return kStatusOutOfMemory;
  const int32_t end = old.offset + old.size;
  if (end != total) {
    std::memmove(bytes + end + delta, bytes + end, size_t(total - end));
    AdjustOffsets(old.segment, old.offset, delta);
  }
  if (delta < 0) segments_.SetSize(old.segment, total + delta);
  Element(n)->size = size;
  return kStatusOk;
}

void CSegmentStorage::Unalloc(int32_t n) {
  TSegmentArrayElementInfo* record = Element(n);
  if (record == nullptr || record->segment == 0) return;
  const TSegmentArrayElementInfo old = *record;
  RemoveBytes(old);
  *Element(n) = TSegmentArrayElementInfo{0, 0, 0};
}

void CSegmentStorage::AdjustOffsets(int32_t segment, int32_t offset, int32_t delta) {
  for (int32_t n = records_.Count(); n >= 1; --n) {
    TSegmentArrayElementInfo* record = Element(n);
    if (record->segment == segment && record->offset > offset) record->offset += delta;
  }
}

int32_t CSegmentStorage::Size() { return records_.Size() + segments_.Size(); }

int16_t CSegmentStorage::Write(COutputPipe* pipe) {
  const bool swap = pipe->Swapped();
  auto* records = records_.Count() != 0 ? records_.GetPtr(1) : nullptr;
  if (swap && records != nullptr) SwapLongs(records, uint32_t(records_.Count()) * 3);
  const int16_t status = records_.Write(pipe);
  if (swap && records != nullptr) SwapLongs(records, uint32_t(records_.Count()) * 3);
  if (status != kStatusOk) return status;
  return segments_.Write(pipe);
}

int16_t CSegmentStorage::Read(CInputPipe* pipe) {
  SetCount(0);
  if (const int16_t status = records_.Read(pipe); status != kStatusOk) return status;
  if (records_.GetElementSize() != int32_t(sizeof(TSegmentArrayElementInfo))) {
    records_.SetCount(0);
    return kStatusRefused;
  }
  if (pipe->Swapped() && records_.Count() != 0) SwapLongs(records_.GetPtr(1), uint32_t(records_.Count()) * 3);
  if (const int16_t status = segments_.Read(pipe); status != kStatusOk) {
    records_.SetCount(0);
    return status;
  }
  for (int32_t n = 1; n <= records_.Count(); ++n) {
    if (!Valid(*Element(n))) {
      records_.SetCount(0);
      return kStatusRefused;
    }
  }
  return kStatusOk;
}

int32_t CSegmentStorage::SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) {
  records_.SetBaseClassMemId(baseClassMemId, memId + 8);
  segments_.SetBaseClassMemId(baseClassMemId, memId + 16);
  return CObject::SetBaseClassMemId(baseClassMemId, memId);
}

void CSegmentStorage::SetCIdentifier(int32_t identifier) {
  records_.SetCIdentifier(identifier);
  segments_.SetCIdentifier(identifier);
  CObject::SetCIdentifier(identifier);
}

int16_t CDualStorage::IDualArray(int32_t elementSize, int32_t growCount, uint8_t useHandle) {
  if (const int16_t status = fixed_.IFixedArray(elementSize, growCount, useHandle); status != kStatusOk) return status;
  return data_.ISegmentArray(growCount, useHandle);
}

int16_t CDualStorage::XCreate(int32_t& n, uint8_t flag) {
  int32_t scratch = 0;
  if (const int16_t status = data_.XCreate(scratch, flag); status != kStatusOk) return status;
  if (const int16_t status = fixed_.XCreate(n, flag); status != kStatusOk) {
    data_.Destroy(scratch);
    return status;
  }
  return kStatusOk;
}

void CDualStorage::Destroy(int32_t n) {
  fixed_.Destroy(n);
  data_.Destroy(n);
}

int16_t CDualStorage::SetCount(int32_t n) {
  if (const int16_t status = fixed_.SetCount(n); status != kStatusOk) return status;
  return data_.SetCount(n);
}

int16_t CDualStorage::Write(COutputPipe* pipe) {
  if (const int16_t status = fixed_.Write(pipe); status != kStatusOk) return status;
  return data_.Write(pipe);
}

int16_t CDualStorage::Read(CInputPipe* pipe) {
  if (const int16_t status = fixed_.Read(pipe); status != kStatusOk) return status;
  if (const int16_t status = data_.Read(pipe); status != kStatusOk) return status;
  if (data_.Elements() != fixed_.Elements()) {
    fixed_.SetCount(0);
    data_.SetCount(0);
    return kStatusRefused;
  }
  return kStatusOk;
}

int32_t CDualStorage::SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) {
  fixed_.SetBaseClassMemId(baseClassMemId, memId + 32);
  data_.SetBaseClassMemId(baseClassMemId, memId + 64);
  return CObject::SetBaseClassMemId(baseClassMemId, memId);
}

void CDualStorage::SetCIdentifier(int32_t identifier) {
  fixed_.SetCIdentifier(identifier);
  data_.SetCIdentifier(identifier);
  CObject::SetCIdentifier(identifier);
}

}  // namespace lm::legacydoc
