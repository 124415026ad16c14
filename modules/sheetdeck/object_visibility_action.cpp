#include "object_visibility_action.h"

#include "layout_queries.h"
#include "layout_text.h"
#include "sdk/filter_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kKeyVisible = 29801;

bool IsGuideOrSection(ObjectRef object) {
  GuideService& guides = *Services().guide;
  int32_t guide = 0, section = 0;
  guides.IsGuideObject(object, &guide);
  guides.IsSectionObject(object, &section);
  return guide != 0 || section != 0;
}

// Undone or redone, the flag changes are the host's group's; this record
// only marks the document as changed each time.
int32_t ObjectVisibilityUndoProc(UndoRecord* /*record*/, int32_t code, void* /*data*/) {
  if (code == kUndoCodeUndo || code == kUndoCodeRedo) Services().document->MarkDocumentChanged();
  return 0;
}

}  // namespace

int32_t NoteObjectVisibilityUndo() {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  UndoRecord* record = nullptr;
  status = undo.NewUndoRecord(&record, &ObjectVisibilityUndoProc, 0, 0);
  if (status == 0) {
    Services().document->MarkDocumentChanged();
    status = undo.PostUndoRecord(record, 0);
  }
  return undo.EndUndoGroup(status);
}

ObjectVisibilityAction::ObjectVisibilityAction(int32_t given)
    : LayoutStep(kSetObjectVisibilityActionId, 0), visible(given != 0 ? 1 : 0) {}

int32_t ObjectVisibilityAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(
      holder, [&](ActionWriter* writer) { return StepActions().PutBoolean(writer, kKeyVisible, uint8_t(visible)); });
}

int32_t ObjectVisibilityAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint8_t read = uint8_t(visible);
  const int32_t status = ReadLayoutDescriptor(descriptor, {kKeyVisible}, [&](ActionReader* reader, uint32_t key) {
    return key == kKeyVisible && StepActions().ReadBoolean(reader, &read) == 0 ? 0 : -1;
  });
  if (status == 0) visible = read != 0 ? 1 : 0;
  return status;
}

int32_t ObjectVisibilityAction::OnCanRun() { return Services().selection->GetSelectionCount() > 0 ? 1 : 0; }

int32_t ObjectVisibilityAction::OnRun() {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  SelectionService& selection = *Services().selection;
  ObjectAttributeService* attributes = Services().objectAttribute;
  if (attributes == nullptr) return undo.EndUndoGroup(kFilterNotAvailable);
  // Only a flag that did change counts: the undo record follows changes.
  bool changed = false;
  for (int32_t i = 1, count = selection.GetSelectionCount(); i <= count && status == 0; ++i) {
    const ObjectRef object = selection.GetSelectedObject(i);
    if (IsGuideOrSection(object)) continue;
    // The flag the palette's eye sets.
    status = attributes->SetObjectFlag(object, kAttributeHidden, visible == 0 ? 1 : 0);
    if (status == 0) {
      Services().document->RefreshObject(object);
      changed = true;
    }
  }
  if (status == 0 && changed) NoteObjectVisibilityUndo();
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoObjectVisibility), ModuleText(kStrRedoObjectVisibility));
  return undo.EndUndoGroup(status);
}

bool IsOnlySelectedObject(ObjectRef object) {
  SelectionService& selection = *Services().selection;
  return selection.GetSelectionCount() == 1 && selection.GetSelectedObject(1) == object;
}

void RecordObjectVisibility(ObjectRef object, int32_t visible) {
  if (IsOnlySelectedObject(object)) DoObjectVisibility(visible, kActionContextRecordOnly);
}

void RecordObjectPrintability(ObjectRef object, int32_t printable) {
  if (IsOnlySelectedObject(object)) Host().SetSelectionPrintable(printable, 0);
}

void RecordObjectLock(ObjectRef object) {
  if (IsOnlySelectedObject(object)) Host().LockSelectedObjects(0);
}

void RecordObjectUnlock(ObjectRef object) {
  if (IsOnlySelectedObject(object)) Host().UnlockSelectedObjects(0);
}

void DoObjectVisibility(int32_t visible, int32_t context) {
  ObjectVisibilityAction action(visible);
  action.Perform(context);
}

bool ReplayObjectVisibilityAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId != kSetObjectVisibilityActionId) return false;
  ObjectVisibilityAction action;
  *result = action.Replay(holder, mode);
  return true;
}

}  // namespace lm::sheetdeck
