#include "property_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "sdk/property_records.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

uint32_t gLastId = 0;
uint32_t gLastTick = 0;

UndoService& ListUndo() { return *ModuleHostGlobals->hostServices->undo; }

// Undo data of a replacement: the object and two host blocks of stored lists.
struct ListUndoData {
  ObjectRef object;
  MemBlock before;
  MemBlock after;
};

int32_t SaveToBlock(const std::vector<uint8_t>& bytes, MemBlock* block) {
  *block = nullptr;
  if (Host().NewMemBlock(block, uint32_t(bytes.size())) != 0 || *block == nullptr) return kResultOutOfMemory;
  std::memcpy(*block, bytes.data(), bytes.size());
  return kResultOk;
}

void LoadFromBlock(MemBlock block, PropertyList& list) {
  if (block != nullptr) list.Read(block, Host().GetBlockSize(block));
}

int32_t PropertyListUndoProc(UndoRecord* record, int32_t code, void*) {
  ListUndoData data{};
  std::memcpy(&data, ListUndo().GetUndoRecordData(record), sizeof data);
  if (code == kUndoCodeDiscardedDone || code == kUndoCodeDiscardedUndone) {
    if (data.before != nullptr) Host().FreeMemBlock(data.before);
    if (data.after != nullptr) Host().FreeMemBlock(data.after);
    return kResultOk;
  }
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return kResultOk;
  PropertyList before, after;
  LoadFromBlock(data.before, before);
  LoadFromBlock(data.after, after);
  const PropertyList& put = code == kUndoCodeUndo ? before : after;
  const PropertyList& gone = code == kUndoCodeUndo ? after : before;
  int32_t status = put.WriteToObject(data.object);
  if (status == kResultOk) status = put.NotifyDifferences(data.object, gone);
  if (status == kResultOk) SendRefreshNotification();
  return status;
}

}  // namespace

uint32_t NextPropertyId() {
  uint32_t c = uint32_t(std::clock());
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  uint32_t base = 0x25ac5d;
  if (gmtime_r(&now, &t) != nullptr) {
    base = ((((uint32_t(t.tm_year) % 5) * 365 + uint32_t(t.tm_yday)) * 24 + uint32_t(t.tm_hour)) * 60 +
            uint32_t(t.tm_min)) *
               60 +
           uint32_t(t.tm_sec);
  }
  if (c > gLastTick) {
    c -= gLastTick;
  } else if (c == gLastTick) {
    c = gLastTick + 1;
  }
  c %= 1000;
  uint32_t id = base * 1000 + c;
  if (id <= gLastId) id = gLastId + 1;
  gLastTick = c;
  gLastId = id;
  return id;
}

void NotePropertyIdSeen(uint32_t id) { gLastId = std::max(gLastId, id); }

PropertyRecord::PropertyRecord() { fields.id = NextPropertyId(); }

int32_t PropertyRecord::Init(uint32_t type, const std::string& label, const std::string& value, uint32_t ownerCode) {
  if (label.empty()) return kResultRefused;
  fields.type = type;
  fields.ownerCode = ownerCode;
  fields.label = label;
  fields.value = value;
  fields.format.clear();
  fields.unit.clear();
  fields.prompt.clear();
  return kResultOk;
}

bool PropertyRecord::Differs(const PropertyRecord& other) const {
  StoredProperty mine = fields;
  mine.id = other.fields.id;
  return !(mine == other.fields);
}

int32_t PropertyRecord::NotifyOwner(ObjectRef object, uint32_t position, uint32_t field) const {
  if (field < propertykit::kFieldLabel || field > propertykit::kFieldWhole) return kResultRefused;
  if (fields.ownerCode == 0) return kResultOk;
  const int16_t tool = Host().FindToolByCode(fields.ownerCode);
  if (tool < 0) return kResultOk;
  const void* value = nullptr;
  if (const std::string* text = propertykit::PropertyText(fields, field)) value = text->c_str();
  if (field == propertykit::kFieldType) value = &fields.type;
  if (field == propertykit::kFieldOwner) value = &fields.ownerCode;
  if (field == propertykit::kFieldShown) value = &fields.shown;
  PropertyChangeRecord change{object, fields.id, position, field, value, 0, 0, 0};
  Host().SendToolMessage(tool, 0, TM_PROPERTY_CHANGED, &change);
  return kResultOk;
}

const PropertyRecord* PropertyList::RecordAt(uint32_t position) const {
  return position < records_.size() ? &records_[position] : nullptr;
}

PropertyRecord* PropertyList::RecordAt(uint32_t position) {
  return position < records_.size() ? &records_[position] : nullptr;
}

int32_t PropertyList::GetShown(uint32_t shownPosition, const PropertyRecord** record, uint32_t* position) const {
  if (shownPosition >= shown_.size() || record == nullptr || position == nullptr) return kResultRefused;
  *position = shown_[shownPosition];
  *record = &records_[*position];
  return kResultOk;
}

namespace {

template <typename Test>
bool FindFirst(const std::vector<PropertyRecord>& records, Test test, uint32_t* position,
               const PropertyRecord** record) {
  const auto found = std::find_if(records.begin(), records.end(), test);
  const bool any = found != records.end();
  if (position != nullptr) *position = any ? uint32_t(found - records.begin()) : kNoPosition;
  if (record != nullptr) *record = any ? &*found : nullptr;
  return any;
}

}  // namespace

bool PropertyList::FindById(uint32_t id, uint32_t* position, const PropertyRecord** record) const {
  return FindFirst(
      records_, [id](const PropertyRecord& r) { return r.fields.id == id; }, position, record);
}

bool PropertyList::FindByLabel(const std::string& label, uint32_t* position, const PropertyRecord** record) const {
  return FindFirst(
      records_, [&label](const PropertyRecord& r) { return r.fields.label == label; }, position, record);
}

bool PropertyList::FindMatching(const PropertyRecord& wanted, uint32_t* position, const PropertyRecord** record) const {
  const StoredProperty& w = wanted.fields;
  return FindFirst(
      records_,
      [&w](const PropertyRecord& r) {
        return r.fields.id == w.id && r.fields.type == w.type && r.fields.format == w.format &&
               r.fields.label == w.label && r.fields.prompt == w.prompt;
      },
      position, record);
}

int32_t PropertyList::AddCopy(const PropertyRecord& record) {
  records_.push_back(record);
  return RebuildShownIndex();
}

int32_t PropertyList::CopyFrom(const PropertyList& other) {
  records_.insert(records_.end(), other.records_.begin(), other.records_.end());
  return RebuildShownIndex();
}

int32_t PropertyList::RemoveAt(uint32_t position) {
  if (position >= records_.size()) return kResultRefused;
  records_.erase(records_.begin() + position);
  return kResultOk;
}

void PropertyList::Clear() {
  records_.clear();
  shown_.clear();
  damaged_ = false;
}

int32_t PropertyList::RebuildShownIndex() {
  shown_.clear();
  for (uint32_t i = 0; i < records_.size(); ++i) {
    if (records_[i].fields.shown != 0) shown_.push_back(i);
  }
  return kResultOk;
}

int32_t PropertyList::NotifyDifferences(ObjectRef object, const PropertyList& other) const {
  for (uint32_t p = 0; p < records_.size(); ++p) {
    const PropertyRecord* counterpart = nullptr;
    if (!other.FindById(records_[p].fields.id, nullptr, &counterpart) || !records_[p].Differs(*counterpart)) continue;
    if (const int32_t status = records_[p].NotifyOwner(object, p, propertykit::kFieldWhole); status != kResultOk)
      return status;
  }
  return kResultOk;
}

std::vector<StoredProperty> PropertyList::Stored() const {
  std::vector<StoredProperty> stored;
  stored.reserve(records_.size());
  for (const PropertyRecord& record : records_) stored.push_back(record.fields);
  return stored;
}

std::vector<uint8_t> PropertyList::Bytes() const { return propertykit::EncodeProperties(Stored()); }

void PropertyList::Read(const void* bytes, size_t size) {
  propertykit::DecodedProperties decoded = propertykit::DecodeProperties(bytes, size);
  for (StoredProperty& stored : decoded.records) {
    NotePropertyIdSeen(stored.id);
    PropertyRecord record;
    record.fields = std::move(stored);
    records_.push_back(std::move(record));
  }
  damaged_ = damaged_ || decoded.damaged;
  RebuildShownIndex();
}

int32_t PropertyList::LoadFromObject(ObjectRef object) {
  uint32_t size = 0;
  void* data = nullptr;
  if (object != -1 &&
      Host().FindObjectData(object, propertykit::kPropertyTag, propertykit::kPropertyDataKind, &size, &data) == 0) {
    Read(data, size);
  }
  return RebuildShownIndex();
}

int32_t PropertyList::WriteToObject(ObjectRef object) const {
  // A text too long to read back is refused before it is stored.
  if (!propertykit::StorableProperties(Stored())) return kResultRefused;
  const std::vector<uint8_t> bytes = Bytes();
  void* data = nullptr;
  const int32_t status = Host().NewObjectData(object, propertykit::kPropertyTag, propertykit::kPropertyDataKind,
                                              uint32_t(bytes.size()), &data);
  if (status != kResultOk) return status;
  if (data == nullptr) return kResultRefused;
  std::memcpy(data, bytes.data(), bytes.size());
  return kResultOk;
}

int32_t PropertyList::ReplaceObjectList(ObjectRef object) const {
  PropertyList current;
  current.LoadFromObject(object);
  if (current.damaged()) return RefuseDamagedObject(object);
  UndoRecord* record = nullptr;
  int32_t status = ListUndo().NewUndoRecord(&record, &PropertyListUndoProc, sizeof(ListUndoData), 0);
  if (status != kResultOk) return status;
  ListUndoData data{object, nullptr, nullptr};
  status = SaveToBlock(current.Bytes(), &data.before);
  if (status == kResultOk) status = SaveToBlock(Bytes(), &data.after);
  std::memcpy(ListUndo().GetUndoRecordData(record), &data, sizeof data);
  const int32_t written = WriteToObject(object);
  if (status != kResultOk || written != kResultOk) {
    // A record dropped unposted is never handed its discard code.
    if (data.before != nullptr) Host().FreeMemBlock(data.before);
    if (data.after != nullptr) Host().FreeMemBlock(data.after);
    std::memset(ListUndo().GetUndoRecordData(record), 0, sizeof data);
  }
  return ListUndo().PostUndoRecord(record, status != kResultOk ? status : written);
}

void SendRefreshNotification() {
  const int16_t tool = Host().FindToolByCode(kUserfieldsOwner);
  if (tool < 0) return;
  PropertyChangeRecord refresh{0, 0, 0, propertykit::kFieldWhole, nullptr, 0, 0, 0};
  Host().SendToolMessage(tool, 0, TM_PROPERTY_CHANGED, &refresh);
}

int32_t RefuseDamagedObject(ObjectRef object) {
  char name[256] = {};
  if (Host().GetObjectName(object, name, sizeof name) != 0 || name[0] == 0)
    std::snprintf(name, sizeof name, "object %d", int(object));
  std::string detail = ToolString().FromResource(kStrDamagedList).Text();
  if (const size_t at = detail.find("%s"); at != std::string::npos)
    detail.replace(at, 2, std::string("\"") + name + "\"");
  const std::string operation = ToolString().FromResource(kStrChangeProperties).Text();
  Host().ShowErrorAlert(-1, ToolString(operation.c_str()), ToolString(detail.c_str()));
  return kResultRefused;
}

}  // namespace lm::userfields
