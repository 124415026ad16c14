// Undo records of curve-text edits. Each keeps a copy of what it needs and
// is a toggle: the call that undoes the change prepares its redo.
#pragma once

#include <cstdint>
#include <cstring>

#include "sdk/messages.h"
#include "sdk/procs/undo_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {

inline constexpr uint32_t kBindingEventMask = 0x0611078F;

// Posts a plain undo record of `size` bytes of `data`; false when the host
// records nothing (undo recording off, no memory, a refused post).
bool PostCurveTextUndo(UndoRecordProc handler, const void* data, uint32_t size, UndoRecord** out);

// Runs `body` (data, size) on the record's data between its lock and unlock.
template <typename Body>
void WithUndoData(UndoRecord* record, Body body) {
  Host().LockUndoRecord(record);
  body(Host().GetUndoRecordData(record), Host().GetUndoRecordDataSize(record));
  Host().UnlockUndoRecord(record);
}
// The record's data as a `Data`, and that written back after `change`.
template <typename Data, typename Change>
void ChangeUndoData(UndoRecord* record, Change change) {
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size < sizeof(Data)) return;
    Data data;
    std::memcpy(&data, bytes, sizeof data);
    change(data);
    std::memcpy(bytes, &data, sizeof data);
  });
}
// The data of a query whether a record holds the object.
struct UndoQuery {
  ObjectRef object;
  int32_t answer;
};
// The codes every handler answers as handled.
inline bool IsUndoOrRedo(uint32_t code) { return code == TM_UNDO || code == TM_REDO; }

// The binding of `object` to `partner`: undo takes the curve-text
// attachments of the object away, redo makes the attachment again.
bool PostBindAttachmentUndo(ObjectRef object, ObjectRef partner);
// The object's record as it is now, exchanged with the current one on undo
// and redo.
bool PostObjectDataUndo(ObjectRef object);
// The object's record and its path's geometry as they are now, both put
// back on undo and redo; `kind` says what the change is.
bool PostObjectSnapshotUndo(ObjectRef object, int16_t kind);
inline constexpr int16_t kSnapshotOfText = 1;
// Redone, a layout snapshot lays the object out again at the anchor
// distance the tool had when it was taken (when the object may be edited).
inline constexpr int16_t kSnapshotOfLayout = 4;

// The binding attachment of the object (owner 'LmTe', key 0), or -1.
AttachmentRef FindCurveTextAttachment(ObjectRef object);
// A new binding of the two; -1 when refused.
AttachmentRef NewBindingAttachment(ObjectRef text, ObjectRef path);

}  // namespace lm::pathglyph
