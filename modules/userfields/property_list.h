// One object's custom properties: the records (definition and value each),
// their order, the index of those shown in the palette, and how the list is
// loaded from and stored with its object. Every change of an object's list
// goes through ReplaceObjectList, one undo record of the host.
//
// A stored list that does not read whole is damaged: its records read so far
// are only shown, and nothing is written over the stored block, which stays
// byte for byte as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "propertykit/stored_properties.h"
#include "sdk/procs/documents_types.h"

namespace lm::userfields {

using propertykit::StoredProperty;

inline constexpr uint32_t kNoPosition = 0xFFFFFFFF;

// A new id, greater than every id made or read while the module is loaded.
uint32_t NextPropertyId();
// Ids read back from documents: new ones are made above them.
void NotePropertyIdSeen(uint32_t id);

class PropertyRecord {
 public:
  PropertyRecord();
  // -1 for an empty label (nothing set).
  int32_t Init(uint32_t type, const std::string& label, const std::string& value, uint32_t ownerCode);
  // Every field but the id compared byte for byte.
  bool Differs(const PropertyRecord& other) const;
  // Tells the owner module that a field (1..8) of the property at
  // `position` of the object changed; -1 for another field code.
  int32_t NotifyOwner(ObjectRef object, uint32_t position, uint32_t field) const;

  StoredProperty fields;
};

class PropertyList {
 public:
  uint32_t Count() const { return uint32_t(records_.size()); }
  // Null at or past the count.
  const PropertyRecord* RecordAt(uint32_t position) const;
  PropertyRecord* RecordAt(uint32_t position);
  uint32_t ShownCount() const { return uint32_t(shown_.size()); }
  int32_t GetShown(uint32_t shownPosition, const PropertyRecord** record, uint32_t* position) const;

  // Each finds the first such record: its position (kNoPosition when none)
  // and the record (null when none); either out may be null.
  bool FindById(uint32_t id, uint32_t* position, const PropertyRecord** record) const;
  bool FindByLabel(const std::string& label, uint32_t* position, const PropertyRecord** record) const;
  // Same id, type, format, label and prompt.
  bool FindMatching(const PropertyRecord& wanted, uint32_t* position, const PropertyRecord** record) const;

  // Copies keep their ids; both rebuild the shown index.
  int32_t AddCopy(const PropertyRecord& record);
  int32_t CopyFrom(const PropertyList& other);
  // -1 at or past the count; the shown index is not rebuilt.
  int32_t RemoveAt(uint32_t position);
  void Clear();
  int32_t RebuildShownIndex();

  // Tells the owner of every record whose counterpart (by id) in `other`
  // differs, field 8.
  int32_t NotifyDifferences(ObjectRef object, const PropertyList& other) const;

  std::vector<StoredProperty> Stored() const;
  std::vector<uint8_t> Bytes() const;
  // Appends the records of a stored block; marks the list damaged when the
  // block does not read whole.
  void Read(const void* bytes, size_t size);
  // An object without property data leaves the list as it was.
  int32_t LoadFromObject(ObjectRef object);
  int32_t WriteToObject(ObjectRef object) const;
  // The undoable WriteToObject; refused (-1, one alert naming the object)
  // when the object's stored list is damaged.
  int32_t ReplaceObjectList(ObjectRef object) const;

  bool damaged() const { return damaged_; }

 private:
  std::vector<PropertyRecord> records_;
  std::vector<uint32_t> shown_;
  bool damaged_ = false;
};

// Asks this module to refresh its palette (after an undo, a redo or a
// redefinition).
void SendRefreshNotification();
// One alert naming the object whose stored list is damaged; answers -1.
int32_t RefuseDamagedObject(ObjectRef object);

}  // namespace lm::userfields
