// Typed heap objects that know their kind and type tag, report the size of
// their stream form and write and read themselves through host pipes; and
// the owning list that holds them. Several modules build their settings and
// outlines on this family.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm::palettekit {

inline constexpr int32_t kDataOk = 0;
inline constexpr int32_t kDataBad = -1;
inline constexpr int32_t kDataNoMemory = -108;

inline constexpr uint32_t kListKind = 1, kListTag = 0x04241999;
inline constexpr uint32_t kPointerArrayTag = 0x02022000;

class DataObject {
 public:
  virtual ~DataObject() = default;
  // Two places kept for the table's shape; nothing calls them.
  virtual int32_t ReservedA(int32_t*) { return 0; }
  virtual int32_t ReservedB(int32_t*) { return -1; }
  virtual uint32_t StreamSize() { return 0; }
  virtual int32_t Write(OutputPipe*) { return -1; }
  // The caller has read the tag (and the kind) already.
  virtual int32_t Read(InputPipe*, uint32_t /*tag*/) { return -1; }

  uint32_t Kind() const { return kind_; }
  uint32_t Tag() const { return tag_; }

 protected:
  DataObject() = default;
  DataObject(uint32_t kind, uint32_t tag) : kind_(kind), tag_(tag) {}
  DataObject(const DataObject& other) = default;
  DataObject& operator=(const DataObject&) = default;

  uint32_t kind_ = 0;
  uint32_t tag_ = 0;
};

// Receives entries taken out of a list; does not own them.
struct ObjectPointerArray {
  uint32_t tag = kPointerArrayTag;
  uint32_t capacity = 0;
  uint32_t count = 0;
  DataObject** items = nullptr;
};
void FreePointerArray(ObjectPointerArray& array);

// An owning list of data objects. Subclasses give the stream form.
class DataObjectList {
 public:
  explicit DataObjectList(uint32_t capacity = 1, uint32_t kind = kListKind, uint32_t tag = kListTag);
  virtual ~DataObjectList();
  DataObjectList(const DataObjectList&) = delete;
  DataObjectList& operator=(const DataObjectList&) = delete;

  virtual int32_t IsValid() const;
  virtual uint32_t StreamSize() { return 0; }
  virtual int32_t Write(OutputPipe*) { return -1; }
  virtual int32_t Read(InputPipe*) { return -1; }

  int32_t Append(DataObject* object);
  int32_t InsertAt(DataObject* object, uint32_t index);
  // 1 when done, 0 when refused.
  int32_t RemoveRange(uint32_t first, uint32_t last, bool destroy, ObjectPointerArray* out);
  int32_t MoveTo(uint32_t from, uint32_t to, DataObjectList& target);
  int32_t Swap(uint32_t i, uint32_t j);
  DataObject* FindByKind(uint32_t kind, int32_t* index) const;
  DataObject* At(uint32_t index) const { return index < count_ ? items_[index] : nullptr; }
  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Kind() const { return kind_; }
  uint32_t Tag() const { return tag_; }

 private:
  bool Grow();

  uint32_t kind_;
  uint32_t tag_;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  DataObject** items_ = nullptr;
};

}  // namespace lm::palettekit
