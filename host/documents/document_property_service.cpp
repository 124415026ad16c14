// PropertyService (sdk/services/property_service.h): the custom property
// lists stored with drawing objects, read and changed by object and
// position through the one codec the userfields module uses too. A change
// is one host undo record holding the list before and after; its undo and
// redo put the bytes back and tell the property's owner (field 8).
#include <cstring>
#include <string>
#include <vector>

#include "document_ops.h"
#include "document_services.h"
#include "host/host.h"
#include "host/tools.h"
#include "propertykit/stored_properties.h"
#include "sdk/host_services.h"
#include "sdk/services/property_service.h"
#include "sdk/services/undo_service.h"

namespace lm::host {
namespace {

using propertykit::DecodedProperties;
using propertykit::StoredProperty;

uint32_t& ValueError() {
  static uint32_t id = 0;
  return id;
}

// The object's stored list; damaged when it has none that reads whole.
DecodedProperties StoredList(ObjectRef object) {
  uint32_t size = 0;
  void* data = nullptr;
  if (CurrentHost().procs().FindObjectData(object, propertykit::kPropertyTag, propertykit::kPropertyDataKind, &size,
                                           &data) != kResultOk) {
    return DecodedProperties{{}, true};
  }
  return propertykit::DecodeProperties(data, size);
}

// The record at a position of a list that read whole, or null.
const StoredProperty* RecordAt(const DecodedProperties& list, uint32_t position) {
  if (list.damaged || position >= list.records.size()) return nullptr;
  return &list.records[position];
}

int32_t CopyOut(const std::string& text, PropertyText* out) {
  if (out == nullptr || out->text == nullptr || text.size() + 1 > out->capacity) return kResultRefused;
  std::memcpy(out->text, text.c_str(), text.size() + 1);
  return kResultOk;
}

int32_t GetText(ObjectRef object, uint32_t position, uint32_t field, PropertyText* out) {
  const DecodedProperties list = StoredList(object);
  const StoredProperty* record = RecordAt(list, position);
  return record != nullptr ? CopyOut(*propertykit::PropertyText(*record, field), out) : kResultRefused;
}

int32_t GetLabel(ObjectRef o, uint32_t p, PropertyText* out) { return GetText(o, p, propertykit::kFieldLabel, out); }
int32_t GetFormat(ObjectRef o, uint32_t p, PropertyText* out) { return GetText(o, p, propertykit::kFieldFormat, out); }
int32_t GetValue(ObjectRef o, uint32_t p, PropertyText* out) { return GetText(o, p, propertykit::kFieldValue, out); }

int32_t GetType(ObjectRef object, uint32_t position, uint32_t* out) {
  const DecodedProperties list = StoredList(object);
  const StoredProperty* record = RecordAt(list, position);
  if (record == nullptr || out == nullptr) return kResultRefused;
  *out = record->type;
  return kResultOk;
}

int32_t GetOwner(ObjectRef object, uint32_t position, uint32_t* out) {
  const DecodedProperties list = StoredList(object);
  const StoredProperty* record = RecordAt(list, position);
  if (record == nullptr || out == nullptr) return kResultRefused;
  *out = record->ownerCode;
  return kResultOk;
}

// Sends the change record to the owner; 0 when the owner is not loaded.
int32_t SendToOwner(uint32_t owner, PropertyChangeRecord& record) {
  Host& host = CurrentHost();
  const int16_t tool = owner != 0 ? host.tools().Find(owner) : int16_t(-1);
  if (tool < 0) return 0;
  return host.tools().Send(tool, TM_PROPERTY_CHANGED, &record);
}

void WriteBlock(ObjectRef object, const std::vector<uint8_t>& bytes) {
  void* data = nullptr;
  if (CurrentHost().procs().NewObjectData(object, propertykit::kPropertyTag, propertykit::kPropertyDataKind,
                                          uint32_t(bytes.size()), &data) == kResultOk &&
      data != nullptr) {
    std::memcpy(data, bytes.data(), bytes.size());
  }
}

// Undo data: the object, the sizes of the two lists, then their bytes.
struct ListChangeHeader {
  ObjectRef object;
  uint32_t beforeSize;
  uint32_t afterSize;
};

void TellOwnersOfDifferences(ObjectRef object, const DecodedProperties& now, const DecodedProperties& other) {
  for (uint32_t position = 0; position < now.records.size(); ++position) {
    const StoredProperty& record = now.records[position];
    for (const StoredProperty& was : other.records) {
      if (was.id != record.id || was == record) continue;
      PropertyChangeRecord change{object, record.id, position, propertykit::kFieldWhole, nullptr, 0, 0, 0};
      SendToOwner(record.ownerCode, change);
      break;
    }
  }
}

int32_t ListChangeUndoProc(UndoRecord*, int32_t code, void* data) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return kResultOk;
  ListChangeHeader header{};
  std::memcpy(&header, data, sizeof header);
  const auto* bytes = static_cast<const uint8_t*>(data) + sizeof header;
  const std::vector<uint8_t> before(bytes, bytes + header.beforeSize);
  const std::vector<uint8_t> after(bytes + header.beforeSize, bytes + header.beforeSize + header.afterSize);
  const std::vector<uint8_t>& put = code == kUndoCodeUndo ? before : after;
  const std::vector<uint8_t>& gone = code == kUndoCodeUndo ? after : before;
  WriteBlock(header.object, put);
  TellOwnersOfDifferences(header.object, propertykit::DecodeProperties(put.data(), put.size()),
                          propertykit::DecodeProperties(gone.data(), gone.size()));
  return kResultOk;
}

// One field of the property at a position made `text`, as an undo record.
int32_t SetText(ObjectRef object, uint32_t position, uint32_t field, const char* text) {
  if (text == nullptr) return kResultRefused;
  DecodedProperties list = StoredList(object);
  if (RecordAt(list, position) == nullptr) return kResultRefused;
  uint32_t size = 0;
  void* data = nullptr;
  CurrentHost().procs().FindObjectData(object, propertykit::kPropertyTag, propertykit::kPropertyDataKind, &size, &data);
  const std::vector<uint8_t> before(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  *propertykit::PropertyText(list.records[position], field) = text;
  if (!propertykit::StorableProperties(list.records)) return kResultRefused;
  // The list keeps the byte order it was stored in.
  const bool big = size >= 4 && std::memcmp(data, "\0\0\0\0", 4) != 0;
  const std::vector<uint8_t> after =
      propertykit::EncodeProperties(list.records, big ? ByteOrder::Big : ByteOrder::Little);

  UndoService& undo = *CurrentHost().services().undo;
  UndoRecord* record = nullptr;
  const uint32_t total = uint32_t(sizeof(ListChangeHeader) + before.size() + after.size());
  if (const int32_t status = undo.NewUndoRecord(&record, &ListChangeUndoProc, total, 0); status != kResultOk)
    return status;
  auto* bytes = static_cast<uint8_t*>(undo.GetUndoRecordData(record));
  const ListChangeHeader header{object, uint32_t(before.size()), uint32_t(after.size())};
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, before.data(), before.size());
  std::memcpy(bytes + sizeof header + before.size(), after.data(), after.size());
  WriteBlock(object, after);
  return undo.PostUndoRecord(record, kResultOk);
}

int32_t SetFormat(ObjectRef o, uint32_t p, const char* text) { return SetText(o, p, propertykit::kFieldFormat, text); }
int32_t SetValue(ObjectRef o, uint32_t p, const char* text) { return SetText(o, p, propertykit::kFieldValue, text); }

int32_t RequestChange(ObjectRef object, uint32_t position, uint32_t field, const char* text, uint32_t* allowed) {
  if (allowed == nullptr) return kResultRefused;
  *allowed = 0;
  const DecodedProperties list = StoredList(object);
  const StoredProperty* record = RecordAt(list, position);
  if (record == nullptr || text == nullptr ||
      (field != propertykit::kFieldFormat && field != propertykit::kFieldValue)) {
    return kResultRefused;
  }
  PropertyChangeRecord query{object, record->id, position, field, text, 1, 1, 0};
  if (SendToOwner(record->ownerCode, query) == 0) {
    *allowed = 1;
    return kResultOk;
  }
  *allowed = query.allowed;
  return query.status;
}

int32_t Changed(ObjectRef object, uint32_t position, uint32_t field) {
  const DecodedProperties list = StoredList(object);
  const StoredProperty* record = RecordAt(list, position);
  if (record == nullptr) return kResultRefused;
  const std::string* text = propertykit::PropertyText(*record, field);
  PropertyChangeRecord change{object, record->id, position, field, text ? text->c_str() : nullptr, 0, 0, 0};
  SendToOwner(record->ownerCode, change);
  return kResultOk;
}

// The owner answers into the caller's buffer; a status other than 0, or an
// owner that leaves the record's status as it was handed over, is no value.
int32_t GetValueText(ObjectRef object, uint32_t position, PropertyText* out) {
  const DecodedProperties list = StoredList(object);
  const StoredProperty* record = RecordAt(list, position);
  if (record == nullptr || out == nullptr) return kResultRefused;
  Host& host = CurrentHost();
  const int16_t tool = record->ownerCode != 0 ? host.tools().Find(record->ownerCode) : int16_t(-1);
  if (tool >= 0) {
    PropertyValueRecord asked{object, record->id, position, out, kResultRefused};
    host.tools().Send<TM_GET_PROPERTY_VALUE>(tool, asked);
    if (asked.status == kResultOk) return kResultOk;
  }
  return CopyOut(*propertykit::PropertyText(*record, propertykit::kFieldValue), out);
}

void SetError(uint32_t id) { ValueError() = id; }
uint32_t GetError() { return ValueError(); }

}  // namespace

PropertyService* PropertyServiceTable() {
  static PropertyService table = [] {
    PropertyService made{};
    made.GetPropertyLabel = &GetLabel;
    made.GetPropertyType = &GetType;
    made.GetPropertyFormat = &GetFormat;
    made.GetPropertyValue = &GetValue;
    made.GetPropertyOwner = &GetOwner;
    made.SetPropertyFormat = &SetFormat;
    made.SetPropertyValue = &SetValue;
    made.RequestPropertyChange = &RequestChange;
    made.PropertyChanged = &Changed;
    made.SetValueError = &SetError;
    made.GetValueError = &GetError;
    made.GetPropertyValueText = &GetValueText;
    return made;
  }();
  return &table;
}

}  // namespace lm::host
