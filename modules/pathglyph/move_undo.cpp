#include "move_undo.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "curve_text_make.h"
#include "curve_text_undo.h"
#include "sdk/sdk.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kMoveBack = 1;
constexpr int32_t kTextKind = 2;
// The task runs once the host is idle after the move.
constexpr uint32_t kNoteDelay = 10000;

struct MoveEntry {
  ObjectRef object;
  FixedPoint corner;  // where the object's frame began before the last move
  int32_t reserved12;
  int32_t reserved16;
  int32_t size;  // +20: the data size of a text
  int32_t kind;  // +24
};
static_assert(sizeof(MoveEntry) == 28);

// Records still in the history: a task finds its record only while it lives.
std::set<UndoRecord*> gLiveRecords;
ProcHandle gTaskHandler = nullptr;

std::vector<MoveEntry> EntriesOf(void* bytes, uint32_t size) {
  std::vector<MoveEntry> entries(size >= 4 ? (size - 4) / sizeof(MoveEntry) : 0);
  if (!entries.empty())
    std::memcpy(entries.data(), static_cast<std::byte*>(bytes) + 4, entries.size() * sizeof(MoveEntry));
  return entries;
}

void StoreEntries(void* bytes, const std::vector<MoveEntry>& entries) {
  if (!entries.empty())
    std::memcpy(static_cast<std::byte*>(bytes) + 4, entries.data(), entries.size() * sizeof(MoveEntry));
}

FixedPoint CornerOf(ObjectRef object) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  // The frame: the bounds around the pen are not kept to the same rounding
  // by every change.
  return header != nullptr ? FixedPoint{header->frame.top, header->frame.left} : FixedPoint{};
}

int32_t NoteTextSizes(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  UndoRecord* record = nullptr;
  if (Host().GetProcRecordDataSize(task) >= sizeof record)
    std::memcpy(&record, Host().GetProcRecordData(task), sizeof record);
  if (gLiveRecords.count(record) == 0) return 1;
  WithUndoData(record, [](void* bytes, uint32_t size) {
    std::vector<MoveEntry> entries = EntriesOf(bytes, size);
    for (MoveEntry& entry : entries) {
      if (entry.kind == kTextKind && entry.size != 0)
        entry.size = int32_t(Host().GetPluginObjectDataSize(entry.object));
    }
    StoreEntries(bytes, entries);
  });
  return 1;
}

uint8_t MoveUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    gLiveRecords.erase(record);
    return 1;
  }
  if (!IsUndoOrRedo(code)) return code == TM_UNDO_QUERY || code == TM_UNDO_CENSUS ? 1 : 0;
  WithUndoData(record, [](void* bytes, uint32_t size) {
    int32_t variant = 0;
    if (size >= 4) std::memcpy(&variant, bytes, 4);
    if (variant != kMoveBack) return;
    std::vector<MoveEntry> entries = EntriesOf(bytes, size);
    // The paths first: their texts are laid out along where they are then.
    for (MoveEntry& entry : entries) {
      if (IsCurveTextObject(entry.object)) continue;
      const FixedPoint now = CornerOf(entry.object);
      Host().MoveObjectBy(entry.object, entry.corner.h - now.h, entry.corner.v - now.v);
      entry.corner = now;
    }
    for (const MoveEntry& entry : entries) {
      if (IsCurveTextObject(entry.object)) RelayoutObject(entry.object);
    }
    StoreEntries(bytes, entries);
  });
  return 1;
}

}  // namespace

bool PostMoveObjectsUndo(const std::vector<ObjectRef>& objects) {
  std::vector<std::byte> data(4 + objects.size() * sizeof(MoveEntry));
  std::memcpy(data.data(), &kMoveBack, 4);
  std::vector<MoveEntry> entries;
  for (ObjectRef object : objects) {
    MoveEntry entry{object, CornerOf(object), 0, 0, 0, Host().GetObjectKind(object)};
    if (entry.kind == kTextKind || IsCurveTextObject(object)) {
      entry.kind = kTextKind;
      entry.size = int32_t(Host().GetPluginObjectDataSize(object));
    }
    entries.push_back(entry);
  }
  StoreEntries(data.data(), entries);
  UndoRecord* record = nullptr;
  if (!PostCurveTextUndo(Guarded<&MoveUndoProc>, data.data(), uint32_t(data.size()), &record)) return false;
  gLiveRecords.insert(record);
  if (gTaskHandler == nullptr) gTaskHandler = Host().NewProcHandle(Guarded<&NoteTextSizes>);
  if (gTaskHandler != nullptr) Host().NewDeferredTask(gTaskHandler, &record, sizeof record, kNoteDelay);
  return true;
}

}  // namespace lm::pathglyph

namespace lm::pathglyph {

void ForgetMoveUndoTask() {
  if (gTaskHandler != nullptr) Host().DisposeProcHandle(gTaskHandler);
  gTaskHandler = nullptr;
}

}  // namespace lm::pathglyph
