#include "import/embedded_macros.h"

#include <cstring>
#include <ctime>
#include <set>
#include <vector>

#include "import/document_builder.h"
#include "import/import_state.h"
#include "import/old_macro_sets.h"
#include "import/record_converter.h"
#include "objects/object_record.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/file_layout.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

// Where a macro object's data names the macro it shows: its position in the
// file's group until the import stores that macro, its creation time after.
constexpr uint32_t kNamedMacroAt = 72;

// The document's macro objects that name `position` now name `entry`; they
// join `pointed`.
void PointMacroObjects(int32_t position, const MacroEntry& entry, std::set<ObjectRef>& pointed) {
  ObjectList* list = Import().macroObjects;
  SelectionService& selection = *Services().selection;
  if (list == nullptr) return;
  for (int32_t i = 1; i <= selection.GetListCount(list); ++i) {
    const ObjectRef object = selection.GetListItem(list, i);
    auto* data = static_cast<uint8_t*>(Host().GetPluginObjectData(object));
    if (pointed.count(object) != 0 || data == nullptr ||
        Host().GetPluginObjectDataSize(object) < kNamedMacroAt + sizeof entry)
      continue;
    if (LoadLE32(data + kNamedMacroAt) != uint32_t(position)) continue;
    std::memcpy(data + kNamedMacroAt, &entry, sizeof entry);
    pointed.insert(object);
  }
}

// A macro object whose macro was not stored could neither draw nor be
// saved: it goes, as an unreadable object.
void DropUnpointed(const std::set<ObjectRef>& pointed) {
  ObjectList* list = Import().macroObjects;
  SelectionService& selection = *Services().selection;
  if (list == nullptr) return;
  std::vector<ObjectRef> dropped;
  for (int32_t i = 1; i <= selection.GetListCount(list); ++i)
    if (const ObjectRef object = selection.GetListItem(list, i); pointed.count(object) == 0) dropped.push_back(object);
  selection.EmptySelectionList(list);
  for (const ObjectRef object : dropped) Host().DisposeObject(object);
  if (!dropped.empty()) Import().unrecognisedData = true;
}

// Bottom above top or right left of left, in either stored order.
bool Inverted(const ObjectRecord& r) {
  return r.boundsWhole[2] < r.boundsWhole[0] || r.boundsWhole[3] < r.boundsWhole[1];
}

// The group's members stored in order; false when one could not be.
bool ConvertMacroGroup(DocumentReader& reader, int32_t group, std::set<ObjectRef>& pointed) {
  RecordConverter converter(reader);
  const std::vector<int32_t> members = GroupMembers(reader, group);
  const std::time_t now = std::time(nullptr);
  for (size_t i = 0; i < members.size(); ++i) {
    const int32_t position = int32_t(i) + 1;
    const uint8_t* record = reader.RecordAt(members[i]);
    if (record == nullptr || Inverted(DecodeObjectRecord(record, reader.IsWindows()))) {
      Import().unrecognisedData = true;
      continue;
    }
    ObjectRef made = kNoObject;
    if (converter.ConvertObject(members[i], &made) != 0) return false;
    if (made == kNoObject) continue;
    MacroEntry entry{};
    const bool stored = StoreMacro(made, position, now, nullptr, 0, &entry);
    Host().DisposeObject(made);
    if (!stored) return false;
    PointMacroObjects(position, entry, pointed);
  }
  return true;
}

// The group converted; when a member could not be, or was unreadable, the
// user is asked whether the load goes on: false when not.
bool AskedMacros(DocumentReader& reader, std::set<ObjectRef>& pointed) {
  const uint16_t group = LoadLE16(reader.Record() + kMacroGroupAt);
  const uint8_t* record = group != 0xFFFF ? reader.RecordAt(group) : nullptr;
  if (record == nullptr || record[8] != kStoredGroup) return true;
  ImportState& s = Import();
  // The warning of unreadable objects before went out with the layers'.
  const bool before = s.unrecognisedData;
  s.unrecognisedData = false;
  const bool converted = ConvertMacroGroup(reader, group, pointed);
  const bool unreadable = s.unrecognisedData;
  s.unrecognisedData = before;
  if (converted && !unreadable) return true;
  DocumentService& documents = *Services().document;
  DocumentRef current = kNoRef;
  documents.GetCurrentDocument(&current);
  const int16_t answer =
      Host().ShowAlert(ToolString().FromResource(kTextEmbeddedMacrosFailed), ToolString().FromResource(kHostStringYes),
                       ToolString().FromResource(kHostStringNo), "");
  documents.SetCurrentDocument(current);
  if (answer == 1) return true;
  s.stoppedByUser = true;
  return false;
}

}  // namespace

bool LoadEmbeddedMacros(DocumentReader& reader) {
  std::set<ObjectRef> pointed;
  const bool goOn = AskedMacros(reader, pointed);
  // Also when the user stops: what was made so far stays consistent.
  DropUnpointed(pointed);
  return goOn;
}

}  // namespace lm::legacydoc
