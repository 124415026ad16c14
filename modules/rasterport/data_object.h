// Typed heap objects that know their kind and type tag, report the size of
// their stream form and write and read themselves through host pipes; and
// the owning list that holds them. Settings, colour tables and preview items
// are built on this family.
#pragma once

#include <cstdint>

#include "sdk/module_resources.h"
#include "sdk/procs/files_types.h"

namespace lm::rasterport {

inline constexpr int32_t kDataOk = 0;
inline constexpr int32_t kDataBad = -1;
inline constexpr int32_t kDataNoMemory = -108;

inline constexpr uint32_t kListKind = 1, kListTag = 0x04241999;
inline constexpr uint32_t kResourceKind = 6, kResourceTag = 0x03181999;
inline constexpr uint32_t kStringKind = 7, kStringTag = 0x03201999;
inline constexpr uint32_t kTextKind = 9;  // another text kind that strings compare equal to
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

// A copy of one module resource.
class ResourceDataObject : public DataObject {
 public:
  ResourceDataObject();
  ~ResourceDataObject() override;
  ResourceDataObject(const ResourceDataObject&) = delete;
  ResourceDataObject& operator=(const ResourceDataObject&) = delete;

  // 0 also when the resource is missing (the object then stays as it was);
  // -108 when the copy cannot be made.
  int32_t LoadFromResource(InstanceHandle module, uint32_t resourceId, const char* typeName);

  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  uint32_t ResourceId() const { return resourceId_; }
  const char* TypeName() const { return typeName_; }

 protected:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t resourceId_ = 0;
  char typeName_[5] = {};
};

// A resource read as a table of little-endian 16-bit pairs.
class PairTableDataObject : public ResourceDataObject {
 public:
  struct Pair {
    int32_t first;
    int32_t second;
  };
  PairTableDataObject() = default;
  ~PairTableDataObject() override;

  // 0 (also for no data), -1 for an odd number of values, -108.
  int32_t Parse();
  // The entry's first value in the high 16 bits, its second in the low 16;
  // 0 outside the table.
  uint32_t PointAt(int32_t index) const;
  uint32_t PairCount() const { return pairCount_; }

 private:
  Pair* pairs_ = nullptr;
  uint32_t pairCount_ = 0;
};

// A counted text: its size includes the NUL.
class StringDataObject : public DataObject {
 public:
  StringDataObject();  // the empty text
  explicit StringDataObject(const char* text);
  explicit StringDataObject(char character);
  StringDataObject(const StringDataObject& other);
  StringDataObject& operator=(const StringDataObject&) = delete;
  ~StringDataObject() override;

  virtual int32_t Assign(const StringDataObject& other);
  virtual int32_t Equals(const DataObject& other) const;
  virtual int32_t ReservedC(const DataObject&) { return -1; }
  virtual int32_t ReservedD(const DataObject&) { return 0; }

  int32_t Concat(const StringDataObject& other);
  const char* Text() const { return text_; }
  uint32_t Size() const { return size_; }

  uint32_t StreamSize() override { return 12 + size_; }
  int32_t Write(OutputPipe* pipe) override;
  int32_t Read(InputPipe* pipe, uint32_t tag) override;

 private:
  void CopyFrom(const char* text, uint32_t size);

  char* text_ = nullptr;
  uint32_t size_ = 0;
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

}  // namespace lm::rasterport
