#include "unlink_instances.h"

#include <cstring>
#include <vector>

#include "macro_object_data.h"
#include "macro_object_draw.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// The copy and the instance kept for undo: the copy as made (undo takes it
// away), the instance as it stands (undo brings it back). 0, or -108.
int32_t SaveUnlinkUndo(ObjectRef copy, ObjectRef instance) {
  SelectionService& lists = *Services().selection;
  ObjectList* copies = lists.NewObjectList();
  ObjectList* instances = lists.NewObjectList();
  int32_t status = copies != nullptr && instances != nullptr ? 0 : kOutOfMemory;
  if (status == 0 &&
      (lists.AddToSelectionList(copies, copy) != 0 || lists.AddToSelectionList(instances, instance) != 0))
    status = kOutOfMemory;
  if (status == 0) status = Host().SaveUndoState(kUndoStateObjectMade, copies);
  if (status == 0) status = Host().SaveUndoState(kUndoStateObjectRemoved, instances);
  if (copies != nullptr) lists.DisposeObjectList(copies);
  if (instances != nullptr) lists.DisposeObjectList(instances);
  return status;
}

// Steps 3 to 6 of an unlink inside its undo group.
uint32_t UnlinkInGroup() {
  HostProcs& host = Host();
  if (Services().selection->GetSelectionCount() <= 0) return 1;
  const ObjectRef instance = host.GetMemberObject(kSelectionObject, 0);
  if (!IsMacroObject(instance)) return 1;
  host.RecalcObjectBounds(instance, 0);
  MacroObjectData data{};
  if (!ReadInstanceData(instance, &data)) return 1;
  const void* picture = host.GetMacroPicture(data.macro);
  if (picture == nullptr) return 0;
  host.LockMacroPicture(data.macro);
  const ObjectRef copy = host.UnflattenObject(picture, nullptr);
  host.UnlockMacroPicture(data.macro);
  if (copy == kNoObject) return 0;
  if (SaveUnlinkUndo(copy, instance) != 0) {
    host.DisposeObject(copy);
    return 0;
  }
  // The copy takes the instance's place in its layer or group, its curve
  // texts bound to their paths again, and is fitted to the instance.
  if (Services().object->ExchangeObjects(instance, copy) != 0) {
    host.DisposeObject(copy);
    return 0;
  }
  ReattachCurveTexts(copy);
  FitCopyToMacroObject(instance, copy);
  host.RecalcObjectBounds(copy, 0);
  host.BeginObjectChanges();
  host.InvalidateObject(instance, 1);
  host.DisposeObject(instance);
  ObjectPosition position{};
  if (Services().page->FindObjectLayer(0, copy, &position) != 0)
    Services().selection->SelectObject(copy, &position, 1, 0);
  host.RecalcObjectBounds(copy, 1);
  return 1;
}

}  // namespace

void ReattachCurveTexts(ObjectRef copy) {
  HostProcs& host = Host();
  if (host.GetObjectKind(copy) == kObjectGroup) {
    for (int32_t i = 0; i < host.CountMemberObjects(copy); ++i) ReattachCurveTexts(host.GetMemberObject(copy, i));
    return;
  }
  if (host.GetObjectKind(copy) != kObjectPlugin || uint32_t(host.GetObjectField(copy, kOwnerField)) != kCurveTextOwner)
    return;
  const int16_t tool = host.FindToolByCode(kCurveTextOwner);
  if (tool < 0) return;
  // Without a binding (a picture carries none) the text module binds the
  // text to its path again from what the text's picture holds.
  AttachmentEvent event{};
  event.attachment = host.FindRelatedObject(copy, kCurveTextOwner, 0);
  event.object = copy;
  host.SendToolMessage(tool, 0, TM_ATTACHMENT_RESHAPE_END, &event);
}

bool IsMacroObject(ObjectRef object) {
  return object != kNoObject && Host().GetObjectKind(object) == kMacroObjectKind &&
         uint32_t(Host().GetObjectField(object, kOwnerField)) == kMacrosOwner;
}

namespace {

// The path a curve text is bound to; none for other objects.
ObjectRef BoundPathOf(ObjectRef text) {
  HostProcs& host = Host();
  if (host.GetObjectKind(text) != kObjectPlugin || uint32_t(host.GetObjectField(text, kOwnerField)) != kCurveTextOwner)
    return kNoObject;
  const AttachmentRef binding = host.FindRelatedObject(text, kCurveTextOwner, 0);
  if (binding == -1 || host.CountAttachmentMembers(binding) != 2) return kNoObject;
  MemBlock members = nullptr;
  int32_t count = 0;
  ObjectRef path = kNoObject;
  if (host.GetAttachmentMembers(binding, &members, &count) == 0 && count == 2) {
    ObjectRef refs[2];
    std::memcpy(refs, members, sizeof refs);  // a block's value is its data
    path = refs[0] == text ? refs[1] : refs[0];
  }
  if (members != nullptr) host.FreeMemBlock(members);
  return path;
}

}  // namespace

void FitCopyToMacroObject(ObjectRef instance, ObjectRef copy) {
  HostProcs& host = Host();
  MacroObjectData data{};
  ReadInstanceData(instance, &data);
  MacroRecord record{};
  host.GetMacroInfo(data.macro, &record);
  // The picture's frame is drawn onto the instance's frame: the copy, made
  // in the picture's places, is scaled and moved the same way (its own
  // bounds may be smaller than the picture's frame).
  FixedRect place{};
  host.GetObjectFrame(instance, &place);
  const FixedRect& from = record.pictureFrame;
  if (from.right > from.left && from.bottom > from.top) {
    const Fixed sh = host.FixedDiv(place.right - place.left, from.right - from.left);
    const Fixed sv = host.FixedDiv(place.bottom - place.top, from.bottom - from.top);
    if (sh != kFixedOne || sv != kFixedOne) {
      const FixedPoint corner{from.top, from.left};
      // A curve text lays itself out along its path: a growing text after
      // its path has grown, a shrinking one before it shrinks, so that its
      // characters never overflow the path on the way. A group's members
      // are scaled together.
      const ObjectRef path = BoundPathOf(copy);
      const bool grows = host.FixedMul(sh, sv) >= kFixedOne;
      if (path != kNoObject && grows) host.ScaleObject(path, sh, sv, &corner);
      host.ScaleObject(copy, sh, sv, &corner);
      if (path != kNoObject && !grows) host.ScaleObject(path, sh, sv, &corner);
    }
    // A curve text's path goes with it.
    host.OffsetObject(copy, place.left - from.left, place.top - from.top);
  }
  TransformService& transforms = *Services().transform;
  Matrix turned = kIdentityMatrix;
  if (transforms.GetObjectTransform(instance, &turned) != 0) {
    Matrix own = kIdentityMatrix;
    // The copy's own step acts first, then the instance's.
    if (transforms.GetObjectTransform(copy, &own) != 0) host.ConcatMatrix(&turned, &own);
    transforms.SetObjectTransform(copy, &turned);
    // A curve text and its path are turned as one, as the picture drew them.
    if (const ObjectRef path = BoundPathOf(copy); path != kNoObject) transforms.SetObjectTransform(path, &turned);
  }
}

int32_t ReplaceWithCopies(ObjectList* instances) {
  HostProcs& host = Host();
  SelectionService& lists = *Services().selection;
  int32_t replaced = 0;
  for (int32_t i = 1; instances != nullptr && i <= lists.GetListCount(instances); ++i) {
    const ObjectRef instance = lists.GetListItem(instances, i);
    MacroObjectData data{};
    if (!ReadInstanceData(instance, &data)) continue;
    host.LockMacroPicture(data.macro);
    const void* picture = host.GetMacroPicture(data.macro);
    const ObjectRef copy = picture != nullptr ? host.UnflattenObject(picture, nullptr) : kNoObject;
    host.UnlockMacroPicture(data.macro);
    if (copy == kNoObject) continue;
    if (Services().object->ExchangeObjects(instance, copy) != 0) {
      host.DisposeObject(copy);
      continue;
    }
    ReattachCurveTexts(copy);
    FitCopyToMacroObject(instance, copy);
    host.RecalcObjectBounds(copy, 0);
    host.InvalidateObject(copy, 1);
    host.DisposeObject(instance);
    ++replaced;
  }
  return replaced;
}

void UnlinkAllMacroObjects() {
  HostProcs& host = Host();
  for (int32_t i = 1; i <= host.CountMacros(); ++i) {
    MacroEntry entry{};
    if (host.GetMacroEntry(i, &entry) != 0) continue;
    ObjectList* instances = CollectMacroObjects(entry);
    ReplaceWithCopies(instances);
    if (instances != nullptr) Services().selection->DisposeObjectList(instances);
  }
}

void ReleaseDocumentMacro(const MacroEntry& entry) {
  HostProcs& host = Host();
  if (MacroRecord* record = host.GetMacroRecord(entry)) record->listed = 0;
  ObjectList* instances = CollectMacroObjects(entry);
  ReplaceWithCopies(instances);
  if (instances != nullptr) Services().selection->DisposeObjectList(instances);
  host.RemoveMacro(entry);
}

int32_t ReleaseAllDocumentMacros() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return 0;
  // The list shrinks as the set does: its entries are taken first.
  std::vector<MacroEntry> entries;
  const SetList& list = globals->sets[0];
  for (int32_t i = 0; i < list.count; ++i) entries.push_back(SetEntryAt(list, i));
  for (const MacroEntry& entry : entries) ReleaseDocumentMacro(entry);
  ForgetPickedMacro();
  return 0;
}

void SetUnlinkOnCreateForAll() {
  HostProcs& host = Host();
  MacroEntry entry{};
  for (int32_t i = 1; i <= host.CountMacros(); ++i) {
    if (host.GetMacroEntry(i, &entry) != 0) continue;
    if (MacroRecord* record = host.GetMacroRecord(entry)) record->unlinkOnCreate = 1;
  }
  for (int32_t i = 1; i <= host.CountAppMacros(); ++i) {
    if (host.GetAppMacroEntry(i, &entry) != 0) continue;
    if (MacroRecord* record = host.GetAppMacroRecord(entry)) record->unlinkOnCreate = 1;
  }
}

uint32_t UnlinkSelectedMacroObject() {
  DocumentService& documents = *Services().document;
  const int32_t redraw = documents.SetRedrawEnabled(0);
  UndoService& undo = *Services().undo;
  const int32_t token = undo.BeginUndoGroup();
  uint32_t answer = 1;
  if (token == 0) {
    undo.SetUndoText("Undo Unlink Macro", "Redo Unlink Macro");
    answer = UnlinkInGroup();
    undo.EndUndoGroup(answer == 1 ? 0 : 1);
  }
  documents.SetRedrawEnabled(redraw);
  return answer;
}

}  // namespace lm::macros
