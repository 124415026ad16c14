// Small routines the curve-text module shares with the text utilities: the
// end of a tool-event hook, the bounds of a view rectangle taken back
// through a transformation, and the object lists of deferred tasks.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::curvetextkit {

// Takes the hook out of the host's tool-event dispatch and shows the host's
// pointer again (its cursor 1).
void RestoreToolCursor(ToolEventHook hook);

// The view rectangle turned into document points, its four corners taken
// back through `matrix` (nine doubles, row by row) and bounded again:
// the smallest top and left, the largest bottom and right.
void InverseTransformedBounds(Rect16* rect, const double (&matrix)[9]);

// 1 when `object` is one of the 32-bit entries of the task's data, else 0.
int16_t IsObjectInList(ProcRecord* task, ObjectRef object);

}  // namespace lm::curvetextkit
