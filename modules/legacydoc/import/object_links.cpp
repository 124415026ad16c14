#include "import/object_links.h"

#include <cstring>
#include <unordered_map>

#include "import/import_state.h"
#include "objects/pens_fills.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/smart_line_records.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/stored_values.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kAttachHeadSize = 10;
constexpr uint32_t kAttachEntrySize = 6;

ObjectRecord LinkRecordCopy(DocumentReader& reader, int32_t number, bool* found) {
  const uint8_t* stored = number > 0 ? reader.RecordAt(number) : nullptr;
  *found = stored != nullptr;
  return stored != nullptr ? DecodeObjectRecord(stored, reader.IsWindows()) : ObjectRecord{};
}

// An attach point as stored: a Macintosh file keeps it in its high byte.
int16_t AttachPoint(uint16_t value, bool windows) { return windows ? int16_t(value) : int16_t(value >> 8); }

bool ConvertObjectLink(DocumentReader& reader, int32_t number, ObjectRef object) {
  const bool windows = reader.IsWindows();
  bool found = false;
  const ObjectRecord r = LinkRecordCopy(reader, number, &found);
  uint32_t bytes = 0;
  const uint8_t* data = found && r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  if (data == nullptr || std::min(bytes, r.dataSize) < kConnectorDataSize) return false;
  const StoredValues in{data, windows};
  const int32_t ends[2] = {in.U16(34), in.U16(36)};
  const auto& linked = Import().linkedObjects;
  SmartLineRecord line{};
  int32_t* endObjects[2] = {&line.startObject, &line.endObject};
  int16_t* sites[2] = {&line.startSite, &line.endSite};
  for (int i = 0; i < 2; ++i) {
    if (ends[i] == 0) continue;
    // Only objects whose records keep an attachment list can be ends: a
    // group, the connector itself or a number past the table is none.
    const auto end = linked.find(ends[i]);
    if (end == linked.end() || !FindAttachPoint(reader, ends[i], number, sites[i])) return false;
    *endObjects[i] = end->second;
  }
  int32_t values[8];
  for (int i = 0; i < 8; ++i) values[i] = int32_t(in.U32(uint32_t(4 * i)));
  std::memcpy(&line, values, sizeof values);
  line.self = object;
  line.kind = ConnectorStyle(int16_t(in.U16(38)));
  std::memcpy(&line.parameter, data + 40, 4);
  FixedRect bounds = BoundsOf(r, windows);
  if (Host().SetObjectField(object, int32_t(kSmartLineOwner), kFieldOwner) != 0 ||
      Host().SetObjectFrame(object, &bounds) != 0)
    return false;
  Host().GetObjectFrame(object, &bounds);
  if (Host().SetObjectData(object, &line, sizeof line) != 0) return false;
  if ((ends[0] != 0 || ends[1] != 0) && (line.startObject > 1 || line.endObject > 1)) {
    RelinkSmartLineRequest request{object, line.startObject, line.endObject, 0};
    Host().BroadcastMessage(TM_RELINK_SMART_LINE, &request);
  }
  return ApplyPenAndFill(reader, r, object) == 0 && ApplyStroke(reader, r, object, nullptr, 0) == 0;
}

}  // namespace

int32_t ConnectorStyle(int16_t stored) { return stored >= 0 && stored <= 4 ? stored + 1 : 1; }

int32_t MakeConnectorPlaceholder(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef* made) {
  *made = kNoObject;
  const ObjectRef object = Host().NewObject();
  if (object == kNoObject) return -1;
  FixedRect frame = BoundsOf(r, reader.IsWindows());
  if (Host().MakeObjectOfKind(kStoredPlugin, object) != 0 || Host().SetObjectFrame(object, &frame) != 0) {
    Host().DisposeObject(object);
    return -1;
  }
  Host().GetObjectFrame(object, &frame);
  Import().pendingConnectors.push_back({object, number});
  *made = object;
  return 0;
}

int32_t FindAttachmentRecord(DocumentReader& reader, int32_t number) {
  bool found = false;
  ObjectRecord r = LinkRecordCopy(reader, number, &found);
  if (!found || r.kind == kStoredGroup) return 0;
  // A chain that comes back on itself ends after as many steps as the table has records.
  for (int32_t steps = 0; r.fillLink != 0 && steps <= reader.ObjectCount(); ++steps) {
    const int32_t next = r.fillLink;
    r = LinkRecordCopy(reader, next, &found);
    if (!found) return 0;
    if (r.code == kCodeObjectLink) return next;
  }
  return 0;
}

bool FindAttachPoint(DocumentReader& reader, int32_t end, int32_t connector, int16_t* point) {
  const int32_t list = FindAttachmentRecord(reader, end);
  bool found = false;
  const ObjectRecord r = LinkRecordCopy(reader, list, &found);
  uint32_t bytes = 0;
  const uint8_t* data = found && r.dataSize > 0 ? reader.DataOf(list, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  if (data == nullptr || bytes < kAttachHeadSize) return false;
  const bool windows = reader.IsWindows();
  const StoredValues in{data, windows};
  const uint32_t count = in.U16(0);
  // With one entry, it answers for any connector.
  if (count == 1 || in.U16(4) == uint32_t(connector)) {
    *point = AttachPoint(in.U16(6), windows);
    return true;
  }
  if (count == 0 || kAttachHeadSize + uint64_t(count - 1) * kAttachEntrySize > bytes) return false;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const uint32_t at = kAttachHeadSize + i * kAttachEntrySize;
    if (in.U16(at) == uint32_t(connector)) {
      *point = AttachPoint(in.U16(at + 2), windows);
      return true;
    }
  }
  return false;
}

void NoteLinkedObject(DocumentReader& reader, int32_t number, ObjectRef object) {
  if (FindAttachmentRecord(reader, number) == 0) return;
  Import().linkedObjects.emplace(number, object);
}

bool ConvertObjectLinks(DocumentReader& reader) {
  ImportState& s = Import();
  if (s.pendingConnectors.empty()) return true;
  if (Host().FindObjectTypeByCode(kSmartLineOwner) == 0) AddMissingKind(kSmartLineOwner, 0);
  for (size_t i = 0; i < s.pendingConnectors.size(); ++i) {
    const auto [object, number] = s.pendingConnectors[i];
    if (ConvertObjectLink(reader, number, object)) continue;
    // The import fails: none of the connectors not yet joined may stay
    // behind as an empty plug-in object.
    for (size_t j = i; j < s.pendingConnectors.size(); ++j) Host().DisposeObject(s.pendingConnectors[j].first);
    s.pendingConnectors.clear();
    return false;
  }
  s.pendingConnectors.clear();
  return true;
}

}  // namespace lm::legacydoc
