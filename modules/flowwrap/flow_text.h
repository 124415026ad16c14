// Create and Remove Flow Text: an unlinked text object whose text no longer
// fits its frame becomes the head of a chain with an off-page holder that
// takes the overflow; a head whose holder became empty is a plain text
// again. Both are undoable steps unless the request is a quiet one.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"

namespace lm::flowwrap {

// The sub-codes of TM_FLOW_TEXT the module acts on.
enum FlowTextCode : int16_t {
  kFlowRecordResized = 2,              // the record in edit changed its rectangle
  kFlowTextChanged = kFlowTextEdited,  // the text of the object in edit changed
  kFlowNothing = 6,
  kFlowAsked = kFlowTextNewFrame,  // a flow is asked for (link tools, wrap commands, import)
};

// TM_FLOW_TEXT (and its quiet form 236): keeps a linked frame's capacity,
// and makes or dissolves the flow of the object.
void FlowTextHandler(ObjectRef object, int16_t code);

// True when the object is wrapped inside a shape.
bool IsWrappedInside(ObjectRef object);

// The undo record of a flow made or removed; null when none is kept
// (quiet, undo off, or no memory).
UndoRecord* RecordFlowUndo(ObjectRef holder, ObjectRef head, bool isCreate);
uint8_t FlowUndoProc(UndoRecord* record, void* word, uint32_t code, void* data);

}  // namespace lm::flowwrap
