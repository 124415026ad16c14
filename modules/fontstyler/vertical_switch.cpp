// The vertical text switch and its undo record.
#include "vertical_switch.h"

#include <cstring>
#include <vector>

#include "fontstyler_ids.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

struct SwitchUndoData {
  ObjectRef object;
  uint8_t vertical;  // the state the switch made
  uint8_t reserved[3];
  FixedRect before;
};
static_assert(sizeof(SwitchUndoData) == 24);

uint8_t VerticalSwitchUndoCallback(UndoRecord* record, void*, uint32_t code, void*) {
  HostProcs& host = Host();
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) return 1;
  if (code != TM_UNDO && code != TM_REDO) return 0;
  if (host.GetUndoRecordDataSize(record) < sizeof(SwitchUndoData)) return 1;
  host.LockUndoRecord(record);
  SwitchUndoData data;
  std::memcpy(&data, host.GetUndoRecordData(record), sizeof data);
  host.UnlockUndoRecord(record);
  host.BeginObjectChanges();
  SetTextVertical(data.object, code == TM_UNDO ? data.vertical == 0 : data.vertical != 0);
  host.EndObjectChanges();
  return 1;
}

bool PostSwitchUndo(const SwitchUndoData& data) {
  HostProcs& host = Host();
  const UndoProcHandle proc{Guarded<&VerticalSwitchUndoCallback>, nullptr};
  UndoRecord* record = host.NewUndoRecord(&proc, 0);
  if (record == nullptr) return false;
  if (host.SetUndoRecordDataSize(record, sizeof data) == 0) {
    host.DiscardUndoRecord(record, 0, 0);
    return false;
  }
  host.LockUndoRecord(record);
  host.MoveBytes(&data, host.GetUndoRecordData(record), sizeof data);
  host.UnlockUndoRecord(record);
  if (host.PostUndoRecord(record, 0) != 0) {
    host.DiscardUndoRecord(record, 0, 0);
    return false;
  }
  return true;
}

}  // namespace

bool IsTextVertical(ObjectRef object) {
  TextObjectInfo info{};
  return Host().GetTextObjectInfo(object, &info) == 0 && (info.flags & kTextVertical) != 0;
}

void SetTextVertical(ObjectRef object, bool vertical) {
  HostProcs& host = Host();
  HostGlobals& globals = *ModuleHostGlobals;
  host.SaveEditContext();
  host.SetEditObject(object);
  TextRecord** handle = globals.hostContext != nullptr ? &globals.hostContext->activeText : nullptr;
  bool changed = false;
  if (handle != nullptr && *handle != nullptr && (((*handle)->flags & kTextVertical) != 0) != vertical) {
    TextRecord& text = **handle;
    text.flags = vertical ? (text.flags | kTextVertical) : (text.flags & ~uint32_t(kTextVertical));
    FixedRect frame{};
    host.GetTextFrameOffset(object, &frame);
    if (vertical) {
      frame.bottom = frame.top + (frame.right - frame.left);
    } else {
      Fixed width = frame.bottom - frame.top;
      if (text.autoWidth != 0) {
        host.RecalcText(handle);
        FixedRect laid{};
        host.TextRectToDocRect(&text.rect, nullptr, &laid);
        width = laid.right - laid.left;
      }
      frame.left = frame.right - width;
    }
    host.SetTextObjectFrame(object, &frame);
    host.RecalcText(handle);
    changed = true;
  }
  host.UpdateTextObject();
  if (changed) host.InvalidateObject(object, 0);
  host.RestoreEditContext();
}

void SwitchTextObjectVertical(ObjectRef object, const TypeAttributes& record) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) != kObjectText) return;
  const bool wanted = record.verticalText != 0;
  if (IsTextVertical(object) == wanted) return;
  SwitchUndoData data{};
  data.object = object;
  data.vertical = wanted ? 1 : 0;
  host.GetObjectBoundsRect(&data.before, object);
  if (PostSwitchUndo(data)) SetTextVertical(object, wanted);
}

void SwitchSelectionVertical(const TypeAttributes& record) {
  if (!(record.charChanged & kCharVertical) || record.verticalText > 1) return;
  HostProcs& host = Host();
  std::vector<ObjectRef> objects;
  const int32_t count = host.CountSelectedObjects();
  for (int32_t i = 0; i < count; ++i) objects.push_back(host.GetMemberObject(kSelectionObject, i));
  for (ObjectRef object : objects) SwitchTextObjectVertical(object, record);
}

}  // namespace lm::fontstyler
