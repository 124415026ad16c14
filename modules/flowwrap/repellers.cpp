#include "repellers.h"

#include <cstring>

#include "flowwrap_ids.h"
#include "ref_list.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "wrap_build.h"

namespace lm::flowwrap {
namespace {

// What the undo of a repel step keeps: the object, whether it repels, and
// its record while it does not.
struct RepelUndo {
  ObjectRef object;
  int16_t state;
  int16_t pad;
  RepelRecord saved;
};
static_assert(sizeof(RepelUndo) == 48);

int32_t RepelUndoProc(UndoRecord*, int32_t code, void* data) {
  if ((code != kUndoCodeUndo && code != kUndoCodeRedo) || data == nullptr) return 0;
  // The undo record's own data, as this module wrote it.
  auto& undo = *static_cast<RepelUndo*>(data);
  undo.state = undo.state != 0 ? 0 : 1;
  if (undo.state == 0) {
    // The record as it is now comes back on redo.
    const AttachmentRef related = Host().FindRelatedObject(undo.object, kRepelOwner, kRepelKey);
    if (const RepelRecord* record = related != kNoObject ? GetRepelRecord(related) : nullptr) undo.saved = *record;
    DropRepeller(undo.object);
  } else if (MakeRepeller(undo.object, &undo.saved) != kNoObject) {
    Host().NotifyObjectChanged(undo.object, kChangedTextAround);
  }
  return 0;
}

}  // namespace

AttachmentRef MakeRepeller(ObjectRef object, const RepelRecord* saved) {
  AttachmentRef related = kNoObject;
  if (Host().MakeRepelObject(object, &related) != 0 || related == kNoObject) return kNoObject;
  if (saved != nullptr) {
    if (RepelRecord* record = GetRepelRecord(related)) *record = *saved;
  }
  UpdateTextAround(object);
  return related;
}

int32_t DropRepeller(ObjectRef object, RefList* detached) {
  int32_t status = kResultOk;
  if (const AttachmentRef set = Host().GetRepelAttachment(1); set != kNoObject) {
    Host().RemoveAttachmentMembers(set, 1, &object);
    if (Host().CountAttachmentMembers(set) == 0) Host().DisposeAttachment(set);
  }
  if (const AttachmentRef related = Host().FindRelatedObject(object, kRepelOwner, kRepelKey); related != kNoObject) {
    if (detached == nullptr)
      Host().DisposeAttachment(related);
    else
      status = detached->Add(related);
  }
  UpdateTextAround(object);
  return status;
}

void UpdateTextAround(ObjectRef object) {
  int32_t count = 0;
  MemBlock list = nullptr;
  if (Host().GetObjectTaggedData(object, kTextUtilitiesCode, &count, &list) == 0 && list != nullptr) {
    const auto* attachments = static_cast<const AttachmentRef*>(list);
    for (int32_t i = 0; i < count; ++i) {
      const AttachmentRecord* record = Host().GetAttachmentRecord(attachments[i]);
      if (record == nullptr || record->key != kWrapAttachmentKey) continue;
      if (WrapRecord* wrap = WrapRecordOf(attachments[i]); wrap != nullptr && wrap->mode != kWrapInside)
        RebuildWrap(attachments[i], wrap);
    }
  }
  if (list != nullptr) Host().FreeMemBlock(list);
  Host().UpdateTextAround(object, 0);
}

int32_t RecordRepelUndo(ObjectRef object, int16_t state) {
  UndoService& service = *Services().undo;
  UndoRecord* record = nullptr;
  int32_t status = service.NewUndoRecord(&record, Guarded<&RepelUndoProc>, sizeof(RepelUndo), kTextUtilitiesCode);
  if (status != 0) return status;
  auto* data = static_cast<RepelUndo*>(service.GetUndoRecordData(record));
  *data = {object, state, 0, {}};
  data->saved.byteOrderMark = kNativeOrderMark;
  const AttachmentRef related = Host().FindRelatedObject(object, kRepelOwner, kRepelKey);
  if (const RepelRecord* current = related != kNoObject ? GetRepelRecord(related) : nullptr) data->saved = *current;
  return service.PostUndoRecord(record, 0);
}

int32_t MakeRepellers(ObjectRef object) {
  int32_t status = 0;
  if (object == 1 || Host().GetObjectKind(object) == kObjectGroup) {
    for (int32_t i = 0, n = Host().CountMemberObjects(object); i < n && status == 0; ++i)
      status = MakeRepellers(Host().GetMemberObject(object, i));
    return status;
  }
  // An object that has its stand-offs already keeps them, and an undo of
  // this step must not take them away: it only joins the repel set (a
  // record of an older document may have none).
  if (Host().FindRelatedObject(object, kRepelOwner, kRepelKey) != kNoObject)
    return MakeRepeller(object, nullptr) != kNoObject ? 0 : kResultOutOfMemory;
  if (MakeRepeller(object, nullptr) == kNoObject) return kResultOutOfMemory;
  return RecordRepelUndo(object, 1);
}

}  // namespace lm::flowwrap
