#include "property_edits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "palette_editors.h"
#include "palette_rows.h"
#include "palette_window.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/property_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"
#include "value_formats.h"

namespace lm::userfields {
namespace {

using propertykit::kTypeVariableList;

PropertyService& Properties() { return *ModuleHostGlobals->hostServices->properties; }
UndoService& EditUndo() { return *ModuleHostGlobals->hostServices->undo; }
SelectionService& EditSelection() { return *ModuleHostGlobals->hostServices->selection; }

using TextGetter = int32_t (*)(ObjectRef, uint32_t, PropertyText*);

int32_t ServiceText(TextGetter get, ObjectRef object, uint32_t position, std::string& out) {
  std::vector<char> buffer(propertykit::kMaxStoredText + 1);
  PropertyText text{buffer.data(), uint32_t(buffer.size())};
  const int32_t status = get(object, position, &text);
  if (status == kResultOk) out = buffer.data();
  return status;
}

// The edit's group: begun, then closed with the texts of its kind. A
// failure after changes were made keeps them as the step and is reported.
class EditGroup {
 public:
  EditGroup(int32_t undoText, int32_t redoText) : undoText_(undoText), redoText_(redoText) {
    status = EditUndo().BeginUndoGroup();
  }
  int32_t End() {
    if (status == kResultOk || changed) {
      const std::string undo = ToolString().FromResource(undoText_).Text();
      const std::string redo = ToolString().FromResource(redoText_).Text();
      EditUndo().SetUndoText(undo.c_str(), redo.c_str());
    }
    if (status == kResultOk) return EditUndo().EndUndoGroup(kResultOk);
    EditUndo().EndUndoGroup(changed ? kResultOk : status);
    if (status != kUndoGroupCancelled && !told) {
      const std::string operation = ToolString().FromResource(kStrChangeProperties).Text();
      Host().ShowErrorAlert(int16_t(status), ToolString(operation.c_str()), ToolString(""));
    }
    return status;
  }
  int32_t status = kResultOk;
  bool changed = false;
  bool told = false;  // the failure's alert was shown already

 private:
  int32_t undoText_;
  int32_t redoText_;
};

// Steps 2 and 3 of a value change; `refused` tells an owner's refusal.
int32_t SetValueSteps(ObjectRef o, uint32_t p, const std::string& value, bool* refused, bool* changed) {
  PropertyService& service = Properties();
  uint32_t type = 0;
  int32_t status = service.GetPropertyType(o, p, &type);
  if (status == kResultOk && type == kTypeVariableList) {
    std::string entries;
    status = ServiceText(service.GetPropertyFormat, o, p, entries);
    if (status == kResultOk && !ListHasEntry(entries, value)) {
      entries = AppendListEntry(entries, value);
      uint32_t allowed = 0;
      status = service.RequestPropertyChange(o, p, propertykit::kFieldFormat, entries.c_str(), &allowed);
      if (status == kResultOk && allowed != 0) {
        status = service.SetPropertyFormat(o, p, entries.c_str());
        if (status == kResultOk) *changed = true;
        if (status == kResultOk) status = service.PropertyChanged(o, p, propertykit::kFieldFormat);
      }
    }
  }
  std::string current;
  if (status == kResultOk) status = ServiceText(service.GetPropertyValue, o, p, current);
  if (status != kResultOk || current == value) return status;
  uint32_t allowed = 0;
  status = service.RequestPropertyChange(o, p, propertykit::kFieldValue, value.c_str(), &allowed);
  if (status != kResultOk) return status;
  if (allowed == 0) {
    *refused = true;
    return kResultOk;
  }
  status = service.SetPropertyValue(o, p, value.c_str());
  if (status != kResultOk) return status;
  *changed = true;
  uint32_t owner = 0;
  service.GetPropertyOwner(o, p, &owner);
  return service.PropertyChanged(o, p, propertykit::kFieldValue);
}

}  // namespace

bool ListHasEntry(const std::string& entries, const std::string& value) {
  size_t start = 0;
  while (start <= entries.size()) {
    const size_t end = std::min(entries.find(';', start), entries.size());
    if (entries.compare(start, end - start, value) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A plain text search: an entry found inside a longer one counts as there.
std::string AppendListEntry(const std::string& entries, const std::string& value) {
  if (entries.find(value) != std::string::npos) return entries;
  if (entries.empty() || entries.back() == ';') return entries + value;
  return entries + ";" + value;
}

int32_t SetValueOnObject(ObjectRef object, const std::string& value, uint32_t position) {
  EditGroup group(kStrUndoModify, kStrRedoModify);
  bool refused = false;
  if (group.status == kResultOk) group.status = SetValueSteps(object, position, value, &refused, &group.changed);
  return group.End();
}

// The value on every selected object where `find` gives the property's
// position; `missing` counts the objects without it.
template <typename Find>
int32_t SetValueWhere(EditGroup& group, const std::string& value, Find find, int32_t* missing, bool* anyRefused) {
  const int32_t count = group.status == kResultOk ? EditSelection().GetSelectionCount() : 0;
  for (int32_t i = 1; i <= count && group.status == kResultOk; ++i) {
    const ObjectRef object = EditSelection().GetSelectedObject(i);
    PropertyList list;
    list.LoadFromObject(object);
    if (list.damaged()) {
      group.status = RefuseDamagedObject(object);
      group.told = true;
      break;
    }
    uint32_t position = kNoPosition;
    if (!find(list, &position)) {
      ++*missing;
      continue;
    }
    bool refused = false;
    group.status = SetValueSteps(object, position, value, &refused, &group.changed);
    if (group.status == kResultOk && refused) {
      *anyRefused = true;
      RefuseValue(EditRow() - 1);
    }
  }
  return group.status;
}

int32_t SetValueOnSelection(const std::string& value, const PropertyRecord& wanted, bool* refused) {
  EditGroup group(kStrUndoModify, kStrRedoModify);
  int32_t missing = 0;
  bool anyRefused = false;
  SetValueWhere(
      group, value, [&](const PropertyList& list, uint32_t* at) { return list.FindMatching(wanted, at, nullptr); },
      &missing, &anyRefused);
  if (refused != nullptr) *refused = anyRefused;
  return group.End();
}

int32_t ApplyDefinitions(const PropertyList& definitions, const PropertyList* previous) {
  EditGroup group(kStrUndoDefine, kStrRedoDefine);
  const int32_t count = group.status == kResultOk ? EditSelection().GetSelectionCount() : 0;
  for (int32_t i = 1; i <= count && group.status == kResultOk; ++i) {
    const ObjectRef object = EditSelection().GetSelectedObject(i);
    PropertyList current;
    current.LoadFromObject(object);
    if (current.damaged()) {
      group.status = RefuseDamagedObject(object);
      group.told = true;
      break;
    }
    const PropertyList& before = previous != nullptr ? *previous : current;
    PropertyList made;
    for (uint32_t p = 0; p < current.Count() && group.status == kResultOk; ++p) {
      const PropertyRecord& had = *current.RecordAt(p);
      if (!before.FindById(had.fields.id, nullptr, nullptr)) {
        group.status = made.AddCopy(had);
      } else if (const PropertyRecord* defined = nullptr; definitions.FindById(had.fields.id, nullptr, &defined)) {
        group.status = made.AddCopy(*defined);
      }
    }
    for (uint32_t d = 0; d < definitions.Count() && group.status == kResultOk; ++d) {
      const PropertyRecord& defined = *definitions.RecordAt(d);
      if (!current.FindById(defined.fields.id, nullptr, nullptr)) group.status = made.AddCopy(defined);
    }
    if (group.status == kResultOk) group.status = made.ReplaceObjectList(object);
    if (group.status == kResultOk) group.changed = true;
    if (group.status == kResultOk) group.status = made.NotifyDifferences(object, current);
    if (group.status == kResultOk) SendRefreshNotification();
  }
  return group.End();
}

int32_t SetValueByLabelOnSelection(const std::string& label, const std::string& value) {
  EditGroup group(kStrUndoModify, kStrRedoModify);
  int32_t missing = 0;
  bool anyRefused = false;
  SetValueWhere(
      group, value, [&](const PropertyList& list, uint32_t* at) { return list.FindByLabel(label, at, nullptr); },
      &missing, &anyRefused);
  if (group.status == kResultOk && missing > 0) {
    // The objects that have the property keep their change, in this group.
    std::string detail = ToolString().FromResource(kStrPropertyMissing).Text();
    if (const size_t at = detail.find("%s"); at != std::string::npos) detail.replace(at, 2, "\"" + label + "\"");
    if (const size_t at = detail.find("%d"); at != std::string::npos) detail.replace(at, 2, std::to_string(missing));
    const std::string operation = ToolString().FromResource(kStrChangeProperties).Text();
    Host().ShowErrorAlert(-1, ToolString(operation.c_str()), ToolString(detail.c_str()));
    group.status = kResultRefused;
    group.told = true;
  }
  return group.End();
}

int32_t SetLabelledValueOnSelection(const std::string& label, const std::string& value, std::string* stored) {
  PropertyList first;
  if (EditSelection().GetSelectionCount() >= 1) first.LoadFromObject(EditSelection().GetSelectedObject(1));
  const PropertyRecord* wanted = nullptr;
  if (!first.FindByLabel(label, nullptr, &wanted)) return kResultRefused;
  // The value is checked against the property's format, as the palette does.
  *stored = value;
  std::string unit;
  if (!ValidateText(*wanted, *stored, &unit)) {
    const std::string reason = ToolString().FromResource(int32_t(Properties().GetValueError())).Text();
    const std::string operation = ToolString().FromResource(kStrChangeProperties).Text();
    Host().ShowErrorAlert(-1, ToolString(operation.c_str()), ToolString(reason.c_str()));
    return kResultRefused;
  }
  bool refused = false;
  const int32_t status = SetValueOnSelection(*stored, *wanted, &refused);
  return status == kResultOk && refused ? kResultRefused : status;
}

}  // namespace lm::userfields
