// The Wrap menu's commands and the wrap requests of other modules: a text
// wrapped inside a shape or its own shaped frame, kept clear of the other
// selected objects, or freed of its wrap, each as one undo step.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Wraps inside (the selection, or `object` alone); asks first.
void WrapSelection(MemBlock objects, int16_t recordUndo, ObjectRef object);
// Wraps the selection's first text around the other selected objects.
void WrapAroundSelection(int16_t recordUndo);
// TM_WRAP_REQUEST: {byte mode, 16-bit undo flag, object}.
void HandleWrapRequest(const void* request);
// Runs a Wrap menu command; kFilterNotAvailable for one not carried yet.
int32_t RunWrapCommand(int32_t command, MenuHandle item);

}  // namespace lm::flowwrap
