// Undo records of editing in place and of the changes around it: the start
// and end of an edit, the edit state with its working copy, the removal of
// an emptied object, the binding of a pair, the path's visibility and the
// band flag. Each is a toggle: the call that undoes prepares the redo.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm::pathglyph {

// One step of the history named by the texts (host or module string ids,
// or texts), open for the scope.
class UndoGroup {
 public:
  UndoGroup(int32_t undoText, int32_t redoText);
  UndoGroup(const char* undoText, const char* redoText);
  ~UndoGroup();
  // The group closes with `status`: the host takes its changes back and drops it.
  void Fail(int32_t status) { status_ = status; }
  UndoGroup(const UndoGroup&) = delete;
  UndoGroup& operator=(const UndoGroup&) = delete;

 private:
  bool open_ = false;
  int32_t status_ = 0;
};

// The host records none of the changes made in the scope: the module's own
// undo record of them stands for them.
class UnrecordedChanges {
 public:
  UnrecordedChanges();
  ~UnrecordedChanges();
  UnrecordedChanges(const UnrecordedChanges&) = delete;
  UnrecordedChanges& operator=(const UnrecordedChanges&) = delete;

 private:
  int16_t saved_;
};

// Undo ends the running edit, or starts editing the object at the point.
bool PostEditSessionUndo(ObjectRef object, FixedPoint point);
// The edit state and the working copy as they are now, put back on undo.
bool PostEditStateUndo();
// Posting hides and locks the emptied object and takes it from its path;
// undo brings it back into editing; the history's end disposes of it.
bool PostDeleteEmptyUndo(ObjectRef object);
// The binding of the text to the path; undo takes it away.
bool PostBindPairUndo(ObjectRef text, ObjectRef path);
// Undo shows a hidden path and hides a shown one.
bool PostPathVisibilityUndo(ObjectRef object);
// Undo flips the band flag (0x8) of the object's record.
bool PostBandFlagUndo(ObjectRef object);

}  // namespace lm::pathglyph
