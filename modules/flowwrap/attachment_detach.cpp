// A group that is dissolved takes its wrap attachments with it: they are
// detached as one undo step, which gives them back on undo and disposes of
// them when the history drops the step while they are gone.
#include <cstdint>

#include "flowwrap_ids.h"
#include "later_parts.h"
#include "ref_list.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

struct AttachmentListUndo {
  ObjectRef object;
  int32_t count;
  int32_t restored;
  MemBlock list;  // the attachments, each once
};

AttachmentRef* Listed(AttachmentListUndo& undo) { return static_cast<AttachmentRef*>(undo.list); }

int32_t AttachmentListUndoProc(UndoRecord*, int32_t code, void* data) {
  if (data == nullptr) return 0;
  // The undo record's own data, as this module wrote it.
  auto& undo = *static_cast<AttachmentListUndo*>(data);
  if (code == kUndoCodeUndo || code == kUndoCodeRedo) {
    for (int32_t i = 0; i < undo.count; ++i) {
      code == kUndoCodeUndo ? Host().ReattachAttachment(Listed(undo)[i]) : Host().DetachAttachment(Listed(undo)[i]);
    }
    undo.restored = code == kUndoCodeUndo ? 1 : 0;
  } else if (code == kUndoCodeDiscardedDone || code == kUndoCodeDiscardedUndone) {
    for (int32_t i = 0; undo.restored == 0 && i < undo.count; ++i) Host().DisposeAttachment(Listed(undo)[i]);
    if (undo.list != nullptr) Host().FreeMemBlock(undo.list);
    undo.list = nullptr;
    undo.count = 0;
  }
  return 0;
}

}  // namespace

void DetachObjectAttachments(ObjectRef object) {
  int32_t count = 0;
  MemBlock tagged = nullptr;
  if (Host().GetObjectTaggedData(object, kTextUtilitiesCode, &count, &tagged) != 0 || tagged == nullptr) {
    if (tagged != nullptr) Host().FreeMemBlock(tagged);
    return;
  }
  UndoService& service = *Services().undo;
  if (service.BeginUndoGroup() == 0) {
    UndoRecord* record = nullptr;
    int32_t status = service.NewUndoRecord(&record, Guarded<&AttachmentListUndoProc>, sizeof(AttachmentListUndo), 0);
    RefList detached;
    if (status == 0 && !detached) status = kResultOutOfMemory;
    const auto* refs = static_cast<const AttachmentRef*>(tagged);
    for (int32_t i = 0; status == 0 && i < count; ++i) {
      if (Host().IsAttachmentRecord(refs[i]) == 0) continue;
      const uint32_t before = detached.Count();
      status = detached.Add(refs[i]);
      if (status == 0 && detached.Count() > before) Host().DetachAttachment(refs[i]);
    }
    if (record != nullptr) {
      auto* data = static_cast<AttachmentListUndo*>(service.GetUndoRecordData(record));
      *data = {object, 0, 0, nullptr};
      MemBlock list = nullptr;
      const uint32_t n = detached.Count();
      if (status == 0 && Host().NewMemBlock(&list, n * sizeof(AttachmentRef)) == 0 && list != nullptr) {
        for (uint32_t i = 0; i < n; ++i) static_cast<AttachmentRef*>(list)[i] = detached.At(i);
        data->list = list;
        data->count = int32_t(n);
      }
      service.PostUndoRecord(record, status);
    }
    service.EndUndoGroup(status);
  }
  Host().FreeMemBlock(tagged);
}

}  // namespace lm::flowwrap
