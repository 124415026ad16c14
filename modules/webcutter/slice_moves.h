// Changing the rectangles of slices: one slice resized, several moved or
// copied as one undo step. A change that fails part-way is taken back
// whole, so the user is never left with a half-done step to undo.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::webcutter {

// 1 when the slice took the rectangle (its own step "Resize Slice").
int32_t SetSliceRect(ObjectRef slice, const FixedRect& rect);
// 1 when every slice of the list moved by (dh, dv), 0 when nothing changed.
int32_t MoveSlices(MemBlock list, Fixed dh, Fixed dv);
// Copies each slice moved by (dh, dv), the copies selected in place of the
// originals; 1 when all were made, 0 when nothing changed.
int32_t CopySlices(MemBlock list, Fixed dh, Fixed dv);
// Ends a command's undo group: a failure takes the whole group back and
// tells the user once, in `failedText`.
bool FinishSliceCommand(bool failed, uint32_t undoText, uint32_t failedText);
// Tells the user that a command failed, in the slicer's text `failedText`.
void SaySliceFailure(uint32_t failedText);

}  // namespace lm::webcutter
