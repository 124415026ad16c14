#include "curve_text_undo.h"

#include <cstring>
#include <vector>

#include "curve_text_record.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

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

// {object, size, data}: the record the object held before the change.
uint8_t ObjectDataUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    WithUndoData(record, [](void* bytes, uint32_t size) {
      if (size > 8)
        WalkStyleReferences(reinterpret_cast<CurveTextRecord*>(static_cast<std::byte*>(bytes) + 8), kWalkRelease);
    });
    return 1;
  }
  if (code != TM_UNDO && code != TM_REDO) return 0;
  bool done = false;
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
  const uint32_t currentSize = Host().GetPluginObjectDataSize(object);
  const auto* current = static_cast<const std::byte*>(Host().GetObjectRecord(object));
  if (current == nullptr) return 1;
  std::vector<std::byte> now(current, current + currentSize);
  if (!Host().SetUndoRecordDataSize(record, uint32_t(8 + now.size()))) return 1;
  if (Host().SetObjectData(object, saved.data(), uint32_t(saved.size())) != 0) return 1;
  WithUndoData(record, [&](void* bytes, uint32_t) {
    const uint32_t length = uint32_t(now.size());
    std::memcpy(static_cast<std::byte*>(bytes) + 4, &length, 4);
    std::memcpy(static_cast<std::byte*>(bytes) + 8, now.data(), now.size());
    done = true;
  });
  if (done) {
    auto* restored = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
    restored->objectMoved = kObjectMovedRelayout;
    if ((restored->flags & kFlagReceiver) == 0) Host().SetObjectFrame(object, &restored->objRect);
    Host().RecalcObjectBounds(object, 1);
  }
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

AttachmentRef FindCurveTextAttachment(ObjectRef object) {
  return object == -1 ? -1 : Host().FindRelatedObject(object, kOwner, 0);
}

AttachmentRef NewBindingAttachment(ObjectRef text, ObjectRef path) {
  const ObjectRef members[2] = {text, path};
  return Host().NewAttachment(2, members, kOwner, kBindingEventMask, nullptr, 0);
}

}  // namespace lm::pathglyph
