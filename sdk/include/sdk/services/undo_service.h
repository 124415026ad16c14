// UndoService: undo groups and undo records with (record, code) procedures.
//
// The usual pattern: BeginUndoGroup; when it answers 0, NewUndoRecord, the
// change, PostUndoRecord(record, status of the change), SetUndoText on
// success, and EndUndoGroup(status), whose answer is the caller's result.
// A nonzero status at EndUndoGroup takes the group's changes back and drops
// them; -999 is the status of a step the user cancelled, which modules do
// not report.
#pragma once

#include <cstdint>

#include "sdk/procs/undo_types.h"

namespace lm {

// Codes of an UndoService record's procedure.
inline constexpr int32_t kUndoCodeUndo = 1;
inline constexpr int32_t kUndoCodeRedo = 2;
inline constexpr int32_t kUndoCodeDiscardedDone = 3;    // dropped while its change is in effect
inline constexpr int32_t kUndoCodeDiscardedUndone = 4;  // dropped while its change is taken back

// Status of a group the user cancelled.
inline constexpr int32_t kUndoGroupCancelled = -999;

// (record, code 1-4, the record's data) -> 0 when done, else an error.
using UndoServiceProc = int32_t (*)(UndoRecord* record, int32_t code, void* data);

struct UndoService {
  // 0 when a group is open (groups nest; the outermost one is the step).
  int32_t (*BeginUndoGroup)();
  // Closes the innermost group and answers `status`; nonzero takes the
  // group's changes back and drops them.
  int32_t (*EndUndoGroup)(int32_t status);
  // Names the step for the undo and redo commands; the texts are copied.
  int32_t (*SetUndoText)(const char* undoText, const char* redoText);
  // A record with a zero-filled data block of `size` bytes; 0 or -108.
  int32_t (*NewUndoRecord)(UndoRecord** record, UndoServiceProc proc, uint32_t size, uint32_t owner);
  void* (*GetUndoRecordData)(UndoRecord* record);
  // `status` 0 puts the record into the history; any other status drops it
  // (its procedure is not called). Answers `status`, or an error of its own.
  int32_t (*PostUndoRecord)(UndoRecord* record, int32_t status);
  void (*LockUndoRecord)(UndoRecord* record);
  void (*UnlockUndoRecord)(UndoRecord* record);
  // 0 when the data block has `size` bytes (a locked block cannot grow).
  int32_t (*ResizeUndoRecord)(UndoRecord* record, uint32_t size);
  // Takes the last step back; 0 when done.
  union {
    int32_t (*UndoLast)();  // +48
    int32_t (*UndoLastGroup)();
  };
  // Forgets the steps that could be redone.
  void (*DiscardRedo)();
};

}  // namespace lm
