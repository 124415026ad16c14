// The module's data objects on the palette kit's family: resource copies,
// pair tables and counted texts, for settings, colour tables and preview
// items.
#pragma once

#include <cstdint>

#include "palettekit/data_object.h"
#include "sdk/module_resources.h"
#include "sdk/procs/files_types.h"

namespace lm::rasterport {

using palettekit::DataObject;
using palettekit::DataObjectList;
using palettekit::FreePointerArray;
using palettekit::kDataBad;
using palettekit::kDataNoMemory;
using palettekit::kDataOk;
using palettekit::kListKind;
using palettekit::kListTag;
using palettekit::kPointerArrayTag;
using palettekit::ObjectPointerArray;

inline constexpr uint32_t kResourceKind = 6, kResourceTag = 0x03181999;
inline constexpr uint32_t kStringKind = 7, kStringTag = 0x03201999;
inline constexpr uint32_t kTextKind = 9;  // another text kind that strings compare equal to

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

}  // namespace lm::rasterport
