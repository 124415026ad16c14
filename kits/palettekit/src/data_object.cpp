#include "palettekit/data_object.h"

#include <algorithm>
#include <new>

namespace lm::palettekit {

void FreePointerArray(ObjectPointerArray& array) {
  delete[] array.items;
  array.items = nullptr;
  array.capacity = array.count = 0;
}

namespace {
// Grows an array of pointers to `capacity` entries, keeping the first `count`.
DataObject** Regrow(DataObject** items, uint32_t count, uint32_t capacity) {
  auto* grown = new (std::nothrow) DataObject* [capacity] {};
  if (grown == nullptr) return nullptr;
  if (count > 0) std::copy(items, items + count, grown);
  return grown;
}
}  // namespace

DataObjectList::DataObjectList(uint32_t capacity, uint32_t kind, uint32_t tag) : kind_(kind), tag_(tag) {
  items_ = new (std::nothrow) DataObject* [std::max<uint32_t>(capacity, 1)] {};
  capacity_ = items_ ? std::max<uint32_t>(capacity, 1) : 0;
}

DataObjectList::~DataObjectList() {
  for (uint32_t i = 0; i < count_; ++i) delete items_[i];
  delete[] items_;
}

int32_t DataObjectList::IsValid() const { return kind_ == kListKind && tag_ == kListTag && items_ != nullptr ? 0 : -1; }

bool DataObjectList::Grow() {
  DataObject** grown = Regrow(items_, count_, capacity_ + 1);
  if (grown == nullptr) return false;
  delete[] items_;
  items_ = grown;
  capacity_ += 1;
  return true;
}

int32_t DataObjectList::Append(DataObject* object) {
  if (count_ >= capacity_ && !Grow()) return kDataNoMemory;
  items_[count_++] = object;
  return kDataOk;
}

int32_t DataObjectList::InsertAt(DataObject* object, uint32_t index) {
  if (items_ == nullptr) return kDataBad;
  if (index >= capacity_ || index >= count_) return Append(object);
  if (count_ >= capacity_ && !Grow()) return kDataNoMemory;
  std::copy_backward(items_ + index, items_ + count_, items_ + count_ + 1);
  items_[index] = object;
  ++count_;
  return kDataOk;
}

int32_t DataObjectList::RemoveRange(uint32_t first, uint32_t last, bool destroy, ObjectPointerArray* out) {
  if (first > last || last >= count_ || items_ == nullptr) return 0;
  for (uint32_t i = first; i <= last; ++i) {
    if (items_[i] == nullptr) return 0;
  }
  for (uint32_t i = first; i <= last; ++i) {
    if (destroy) {
      delete items_[i];
    } else if (out != nullptr) {
      DataObject** grown = Regrow(out->items, out->count, out->count + 1);
      if (grown == nullptr) return 0;
      delete[] out->items;
      out->items = grown;
      out->items[out->count++] = items_[i];
      out->capacity = out->count;
    }
  }
  std::copy(items_ + last + 1, items_ + count_, items_ + first);
  count_ -= last - first + 1;
  std::fill(items_ + count_, items_ + capacity_, nullptr);
  return 1;
}

int32_t DataObjectList::MoveTo(uint32_t from, uint32_t to, DataObjectList& target) {
  ObjectPointerArray taken;
  if (!RemoveRange(from, from, false, &taken) || taken.count == 0) {
    FreePointerArray(taken);
    return kDataBad;
  }
  const int32_t status = target.InsertAt(taken.items[0], to);
  if (status != kDataOk) delete taken.items[0];
  FreePointerArray(taken);
  return status;
}

int32_t DataObjectList::Swap(uint32_t i, uint32_t j) {
  if (i == j) return kDataOk;
  if (i >= count_ || j >= count_) return kDataBad;
  std::swap(items_[i], items_[j]);
  return kDataOk;
}

DataObject* DataObjectList::FindByKind(uint32_t kind, int32_t* index) const {
  for (uint32_t i = 0; i < count_; ++i) {
    const uint32_t itemKind = items_[i] ? items_[i]->Kind() : 0;
    if (itemKind == kind) {
      if (index) *index = int32_t(i);
      return items_[i];
    }
  }
  if (index) *index = -1;
  return nullptr;
}

}  // namespace lm::palettekit
