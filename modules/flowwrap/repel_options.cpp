#include "repel_options.h"

#include <cstring>

#include "flowwrap_ids.h"
#include "repellers.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

constexpr int16_t kRepelOptionsDialog = 2006;
constexpr int32_t kItemTop = 2007, kItemBottom = 2008, kItemLeft = 2009, kItemRight = 2010, kItemFrame = 2011,
                  kItemApply = 3;
constexpr int32_t kStandoffLimit = 99;
constexpr StringId kStrUndoRepelOptions = StringId(5022), kStrRedoRepelOptions = StringId(5023);

int16_t* FieldOf(RepelOptions& options, int32_t item) {
  switch (item) {
    case kItemTop: return &options.top;
    case kItemBottom: return &options.bottom;
    case kItemLeft: return &options.left;
    case kItemRight: return &options.right;
    default: return nullptr;
  }
}

bool HasSelection() { return Host().HasActiveDocument() != 0 && Host().CountSelectedObjects() > 0; }

// What an undo of the stand-offs keeps: the object, whether the apply gave
// it its repel record, and the record it had (or has, once undone).
struct RepelOptionsUndo {
  int32_t state;
  int32_t created;
  ObjectRef object;
  RepelRecord saved;
};

RepelRecord FreshRepelRecord() {
  RepelRecord record{};
  record.byteOrderMark = kNativeOrderMark;
  return record;
}

int32_t RepelOptionsUndoProc(UndoRecord*, int32_t code, void* data) {
  if ((code != kUndoCodeUndo && code != kUndoCodeRedo) || data == nullptr) return 0;
  // The undo record's own data, as this module wrote it.
  auto& undo = *static_cast<RepelOptionsUndo*>(data);
  undo.state = undo.state != 0 ? 0 : 1;
  const AttachmentRef related = Host().FindRelatedObject(undo.object, kRepelOwner, kRepelKey);
  if (undo.created != 0) {
    if (undo.state == 0 && related != kNoObject) {
      DropRepeller(undo.object);
    } else if (undo.state != 0 && related == kNoObject) {
      MakeRepeller(undo.object, &undo.saved);
    }
  } else if (RepelRecord* current = related != kNoObject ? GetRepelRecord(related) : nullptr) {
    std::swap(*current, undo.saved);
  }
  UpdateTextAround(undo.object);
  return 0;
}

int32_t RecordRepelOptionsUndo(ObjectRef object, bool created, const RepelRecord& saved) {
  UndoService& service = *Services().undo;
  UndoRecord* record = nullptr;
  int32_t status =
      service.NewUndoRecord(&record, Guarded<&RepelOptionsUndoProc>, sizeof(RepelOptionsUndo), kTextUtilitiesCode);
  if (status != 0) return status;
  auto* data = static_cast<RepelOptionsUndo*>(service.GetUndoRecordData(record));
  *data = {1, created ? 1 : 0, object, created ? FreshRepelRecord() : saved};
  return service.PostUndoRecord(record, 0);
}

int32_t SetRepelStandoffs(const RepelOptions& options) {
  int32_t status = 0;
  for (int32_t i = 0, n = Host().CountMemberObjects(1); i < n && status == 0; ++i) {
    const ObjectRef object = Host().GetMemberObject(1, i);
    AttachmentRef related = Host().FindRelatedObject(object, kRepelOwner, kRepelKey);
    const bool created = related == kNoObject;
    if (created) {
      related = MakeRepeller(object, nullptr);
      if (related == kNoObject) {
        status = kResultOutOfMemory;
        break;
      }
    }
    RepelRecord* record = GetRepelRecord(related);
    if (record == nullptr) {
      status = kResultRefused;
      break;
    }
    if (!options.undoGroupMade) status = RecordRepelOptionsUndo(object, created, *record);
    if (status != 0) break;
    record->standoffTop = options.top;
    record->standoffBottom = options.bottom;
    record->standoffLeft = options.left;
    record->standoffRight = options.right;
    UpdateTextAround(object);
  }
  return status;
}

int32_t RepelOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* options = static_cast<RepelOptions*>(Host().GetDialogUserData(window));
  if (options == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    for (int32_t field : {kItemTop, kItemBottom, kItemLeft, kItemRight}) {
      EditItemSetup setup{};
      setup.minimum = -kStandoffLimit << 16;
      setup.maximum = kStandoffLimit << 16;
      setup.step = 1 << 16;
      setup.word32 = 1;
      setup.kind = 2;
      setup.word84 = 1;
      setup.itemId = int16_t(field);
      Host().InitEditItem(window, &setup);
      Host().SetDialogItemValue(window, field, *FieldOf(*options, field));
    }
    Host().InitPushButtonItem(window, 2);
    Host().InitPushButtonItem(window, 1);
    Host().InitPushButtonItem(window, kItemApply);
    Host().InitGroupBoxItem(window, kItemFrame);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  if (int16_t* field = FieldOf(*options, item)) {
    options->modified = true;
    *field = int16_t(Host().GetDialogItemValue(window, item));
    return 1;
  }
  if (item == kItemApply && options->modified && ApplyRepelOptions(*options) == 0) {
    options->applied = true;
    options->modified = false;
    return 1;
  }
  return 0;
}

}  // namespace

int32_t ApplyRepelOptions(RepelOptions& options) {
  int32_t status = 0;
  if (HasSelection()) {
    UndoService& undo = *Services().undo;
    const bool first = !options.undoGroupMade;
    if (first) {
      status = undo.BeginUndoGroup();
      if (status == 0)
        undo.SetUndoText(ToolString().FromResource(kStrUndoRepelOptions).Text(),
                         ToolString().FromResource(kStrRedoRepelOptions).Text());
    }
    if (status == 0) status = SetRepelStandoffs(options);
    if (first) status = undo.EndUndoGroup(status);
    if (status == 0) options.undoGroupMade = true;
  }
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrRepelOptions), ToolString());
  return status;
}

int32_t RunRepelOptions() {
  if (!HasSelection()) return 0;
  RepelOptions options;
  const AttachmentRef related = Host().FindRelatedObject(Host().GetMemberObject(1, 0), kRepelOwner, kRepelKey);
  if (const RepelRecord* record = related != kNoObject ? GetRepelRecord(related) : nullptr) {
    options.top = int16_t(record->standoffTop);
    options.bottom = int16_t(record->standoffBottom);
    options.left = int16_t(record->standoffLeft);
    options.right = int16_t(record->standoffRight);
  }
  DialogRecord dialog = ModuleDialogRecord(kRepelOptionsDialog, Guarded<&RepelOptionsProc>, &options,
                                           ToolString().FromResource(kStrRepelOptions).Text());
  if (Host().RunModalDialog(&dialog) == 1) {
    options.closed = true;
    if (ApplyRepelOptions(options) == 0) options.modified = options.applied = false;
  } else if (options.applied && options.undoGroupMade) {
    // Cancel takes back what Apply showed.
    Services().undo->UndoLast();
  }
  return 0;
}

}  // namespace lm::flowwrap
