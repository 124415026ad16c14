// The Wrap menu's commands and the wrap requests of other modules: a text
// wrapped inside a shape or its own shaped frame, kept clear of the other
// selected objects, or freed of its wrap, each as one undo step.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"

namespace lm::flowwrap {

// Wraps inside (the selection, or `object` alone); asks first.
void WrapSelection(MemBlock objects, int16_t recordUndo, ObjectRef object);
// Wraps the selection's first text around the other selected objects.
void WrapAroundSelection(int16_t recordUndo);
// TM_WRAP_REQUEST: {byte mode, 16-bit undo flag, object}.
void HandleWrapRequest(const WrapRequest& request);
// The changes of the Wrap commands, inside the caller's undo group; 0 or
// the failure. Inside Shape of the selected text and shape (or the lone text
// of a shaped frame); the selected text kept clear of the other selected
// objects; every wrap of the selection taken off (a lone text is also kept
// from wrapping again).
int32_t WrapInsideSelectionNow();
int32_t RepelSelectionNow();
int32_t RemoveWrapsNow();
// A lone selected text that Remove Wrap kept from wrapping may wrap again:
// true when it was freed, which is all Repel then does.
bool FreeLoneText();
// Runs a Wrap menu command; kFilterNotAvailable for one not carried yet.
int32_t RunWrapCommand(int32_t command, MenuHandle item);

}  // namespace lm::flowwrap
