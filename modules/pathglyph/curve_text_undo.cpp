#include "curve_text_undo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "curve_text_tool.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kOwner = FourCC(LUMARO_MODULE_CODE);

struct BindData {
  ObjectRef object;
  ObjectRef partner;
};
static_assert(sizeof(BindData) == 8);

uint8_t BindUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return code <= TM_UNDO_CENSUS && code >= TM_UNDO_FREED_UNDONE ? 1 : 0;
  BindData data{};
  WithUndoData(record, [&](void* bytes, uint32_t) { std::memcpy(&data, bytes, sizeof data); });
  if (FindCurveTextAttachment(data.object) != -1) {
    for (AttachmentRef a = FindCurveTextAttachment(data.object); a != -1; a = FindCurveTextAttachment(data.object)) {
      Host().DisposeAttachment(a);
    }
  } else {
    NewBindingAttachment(data.object, data.partner);
  }
  return 1;
}

// The object's record as the host keeps it now.
std::vector<std::byte> CurrentRecordOf(ObjectRef object) {
  const auto* current = static_cast<const std::byte*>(Host().GetObjectRecord(object));
  return current != nullptr ? std::vector<std::byte>(current, current + Host().GetPluginObjectDataSize(object))
                            : std::vector<std::byte>{};
}

// The object takes the saved record back: laid out again when next drawn,
// its frame from the record (a receiver's is its own) and its bounds anew.
bool PutRecordBack(ObjectRef object, const std::vector<std::byte>& saved) {
  if (Host().SetObjectData(object, saved.data(), uint32_t(saved.size())) != 0) return false;
  auto* restored = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  restored->objectMoved = kObjectMovedRelayout;
  if ((restored->flags & kFlagReceiver) == 0) Host().SetObjectFrame(object, &restored->objRect);
  Host().RecalcObjectBounds(object, 1);
  return true;
}

// {object, size, data}: the record the object held before the change.
uint8_t ObjectDataUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  const auto copyOf = [](void* bytes, uint32_t size) {
    return size >= 8 + kHeaderSize ? reinterpret_cast<CurveTextRecord*>(static_cast<std::byte*>(bytes) + 8) : nullptr;
  };
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    WithUndoData(record, [&](void* bytes, uint32_t size) { WalkStyleReferences(copyOf(bytes, size), kWalkRelease); });
    return 1;
  }
  if (code == TM_UNDO_CENSUS) {
    WithUndoData(record, [&](void* bytes, uint32_t size) {
      CountStyleReferences(copyOf(bytes, size), static_cast<const UndoCensusTables*>(message));
    });
    return 1;
  }
  if (code != TM_UNDO && code != TM_REDO) return 0;
  ObjectRef object = -1;
  std::vector<std::byte> saved;
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size < 8) return;
    std::memcpy(&object, bytes, 4);
    uint32_t length = 0;
    std::memcpy(&length, static_cast<std::byte*>(bytes) + 4, 4);
    if (length > size - 8) return;
    saved.assign(static_cast<std::byte*>(bytes) + 8, static_cast<std::byte*>(bytes) + 8 + length);
  });
  if (object == -1 || saved.empty()) return 1;
  const std::vector<std::byte> now = CurrentRecordOf(object);
  if (now.empty()) return 1;
  if (!Host().SetUndoRecordDataSize(record, uint32_t(8 + now.size()))) return 1;
  if (!PutRecordBack(object, saved)) return 1;
  WithUndoData(record, [&](void* bytes, uint32_t) {
    const uint32_t length = uint32_t(now.size());
    std::memcpy(static_cast<std::byte*>(bytes) + 4, &length, 4);
    std::memcpy(static_cast<std::byte*>(bytes) + 8, now.data(), now.size());
  });
  return 1;
}

// The head of a snapshot: the object, the sizes of the two copies that
// follow (its record, then its path's geometry), what the snapshot is of
// and the anchor distance of the tool when it was taken.
struct SnapshotHead {
  ObjectRef object;
  uint32_t dataSize;
  uint32_t pathSize;
  int16_t kind;
  int16_t unused;
  Fixed anchorDistance;
};
static_assert(sizeof(SnapshotHead) == 20);
// Room a snapshot keeps beyond its copies, so that an exchange with a
// slightly larger state does not need a larger record.
constexpr uint32_t kSnapshotSpare = 3092;

CurveTextRecord* SnapshotRecord(void* bytes, uint32_t size) {
  SnapshotHead head{};
  if (size < sizeof head) return nullptr;
  std::memcpy(&head, bytes, sizeof head);
  return head.dataSize >= kHeaderSize && head.dataSize <= size - sizeof head
             ? reinterpret_cast<CurveTextRecord*>(static_cast<std::byte*>(bytes) + sizeof head)
             : nullptr;
}

// The path's geometry as the host gives it; empty without one.
std::vector<std::byte> ShapeOf(ObjectRef path) {
  MemBlock shape = path != -1 ? Host().GetObjectShape(path) : nullptr;
  if (shape == nullptr) return {};
  const auto* bytes = static_cast<const std::byte*>(shape);
  std::vector<std::byte> copy(bytes, bytes + Host().GetBlockSize(shape));
  Host().FreeMemBlock(shape);
  return copy;
}

std::vector<ObjectRef> SelectedObjects() {
  std::vector<ObjectRef> selected(size_t(std::max(Host().CountMemberObjects(kSelectionObject), 0)));
  for (size_t i = 0; i < selected.size(); ++i) selected[i] = Host().GetMemberObject(kSelectionObject, int32_t(i));
  return selected;
}

// The exchange may leave objects out of the selection: each noted object
// is selected again on its layer.
void SelectAgain(const std::vector<ObjectRef>& selected) {
  Host().BeginObjectChanges();
  for (const ObjectRef object : selected) {
    ObjectPosition place{};
    if (Services().page->GetObjectPosition(object, &place) != 0 || Services().selection->IsObjectSelected(object) != 0)
      continue;
    Services().selection->SelectObject(object, reinterpret_cast<const void*>(intptr_t(place.layer)), 0, 0);
  }
  Host().EndObjectChanges();
}

uint8_t SnapshotUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    WithUndoData(record,
                 [](void* bytes, uint32_t size) { WalkStyleReferences(SnapshotRecord(bytes, size), kWalkRelease); });
    return 1;
  }
  if (code == TM_UNDO_CENSUS) {
    WithUndoData(record, [&](void* bytes, uint32_t size) {
      CountStyleReferences(SnapshotRecord(bytes, size), static_cast<const UndoCensusTables*>(message));
    });
    return 1;
  }
  if (code == TM_UNDO_QUERY) return 1;
  if (!IsUndoOrRedo(code)) return 0;
  SnapshotHead head{};
  std::vector<std::byte> savedData, savedPath;
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (SnapshotRecord(bytes, size) == nullptr) return;
    std::memcpy(&head, bytes, sizeof head);
    if (head.pathSize > size - sizeof head - head.dataSize) return;
    const auto* data = static_cast<const std::byte*>(bytes) + sizeof head;
    savedData.assign(data, data + head.dataSize);
    savedPath.assign(data + head.dataSize, data + head.dataSize + head.pathSize);
  });
  if (savedData.empty()) return 1;
  const ObjectRef path = PathOfCurveText(head.object);
  const std::vector<std::byte> nowData = CurrentRecordOf(head.object);
  const std::vector<std::byte> nowPath = savedPath.empty() ? std::vector<std::byte>{} : ShapeOf(path);
  if (nowData.empty() || (!savedPath.empty() && nowPath.empty())) return 1;
  // Without room for the state of now, neither the object nor the record changes.
  const uint32_t needed = uint32_t(sizeof head + nowData.size() + nowPath.size());
  if (needed > Host().GetUndoRecordDataSize(record) && !Host().SetUndoRecordDataSize(record, needed + kSnapshotSpare))
    return 1;
  const std::vector<ObjectRef> selected = SelectedObjects();
  if (!savedPath.empty() &&
      (path == -1 || Host().SetObjectShape(path, savedPath.data(), uint32_t(savedPath.size())) != 0))
    return 1;
  if (!PutRecordBack(head.object, savedData)) {
    if (!savedPath.empty()) Host().SetObjectShape(path, nowPath.data(), uint32_t(nowPath.size()));
    return 1;
  }
  head.dataSize = uint32_t(nowData.size());
  head.pathSize = uint32_t(nowPath.size());
  WithUndoData(record, [&](void* bytes, uint32_t) {
    auto* out = static_cast<std::byte*>(bytes);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + sizeof head, nowData.data(), nowData.size());
    if (!nowPath.empty()) std::memcpy(out + sizeof head + nowData.size(), nowPath.data(), nowPath.size());
  });
  // Otherwise the record put back is laid out from its own anchor when next drawn.
  SelectAgain(selected);
  if (code == TM_REDO && head.kind == kSnapshotOfLayout && EditableObject(head.object))
    RelayoutObjectAt(head.object, head.anchorDistance);
  Host().InvalidateObject(head.object, 1);
  return 1;
}

}  // namespace

bool PostCurveTextUndo(UndoRecordProc handler, const void* data, uint32_t size, UndoRecord** out) {
  if (ModuleHostGlobals->undoRecordingOff != 0) return false;
  const UndoProcHandle proc{handler, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kOwner);
  if (record == nullptr) return false;
  if (!Host().SetUndoRecordDataSize(record, size)) {
    Host().DiscardUndoRecord(record, 0, 0);
    return false;
  }
  WithUndoData(record, [&](void* bytes, uint32_t) { Host().MoveBytes(data, bytes, size); });
  if (Host().PostUndoRecord(record, kOwner) != 0) {
    Host().DiscardUndoRecord(record, 0, 0);
    return false;
  }
  if (out != nullptr) *out = record;
  return true;
}

bool PostBindAttachmentUndo(ObjectRef object, ObjectRef partner) {
  const BindData data{object, partner};
  return PostCurveTextUndo(Guarded<&BindUndoProc>, &data, sizeof data, nullptr);
}

bool PostObjectDataUndo(ObjectRef object) {
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  const auto* current = static_cast<const std::byte*>(Host().GetObjectRecord(object));
  if (current == nullptr || size < kHeaderSize) return false;
  std::vector<std::byte> data(8 + size);
  std::memcpy(data.data(), &object, 4);
  std::memcpy(data.data() + 4, &size, 4);
  std::memcpy(data.data() + 8, current, size);
  if (!PostCurveTextUndo(Guarded<&ObjectDataUndoProc>, data.data(), uint32_t(data.size()), nullptr)) return false;
  // The copy holds the references of its styles as long as it lives.
  WalkStyleReferences(reinterpret_cast<CurveTextRecord*>(data.data() + 8), kWalkTake);
  return true;
}

bool PostObjectSnapshotUndo(ObjectRef object, int16_t kind) {
  const std::vector<std::byte> current = CurrentRecordOf(object);
  if (current.size() < kHeaderSize) return false;
  const std::vector<std::byte> shape = ShapeOf(PathOfCurveText(object));
  const CurveTextToolState* state = ToolState();
  const SnapshotHead head{
      object, uint32_t(current.size()), uint32_t(shape.size()), kind, 0, state != nullptr ? state->anchorDistance : 0};
  std::vector<std::byte> data(sizeof head + current.size() + shape.size() + kSnapshotSpare);
  std::memcpy(data.data(), &head, sizeof head);
  std::memcpy(data.data() + sizeof head, current.data(), current.size());
  if (!shape.empty()) std::memcpy(data.data() + sizeof head + current.size(), shape.data(), shape.size());
  UndoRecord* record = nullptr;
  if (!PostCurveTextUndo(Guarded<&SnapshotUndoProc>, data.data(), uint32_t(data.size()), &record)) return false;
  // The copy holds the references of its styles only once it is in the history.
  WithUndoData(record, [](void* bytes, uint32_t size) { WalkStyleReferences(SnapshotRecord(bytes, size), kWalkTake); });
  return true;
}

AttachmentRef FindCurveTextAttachment(ObjectRef object) {
  return object == -1 ? -1 : Host().FindRelatedObject(object, kOwner, 0);
}

AttachmentRef NewBindingAttachment(ObjectRef text, ObjectRef path) {
  const ObjectRef members[2] = {text, path};
  return Host().NewAttachment(2, members, kOwner, kBindingEventMask, nullptr, 0);
}

}  // namespace lm::pathglyph
