// The undo step of a wrap change: the text's state as the host keeps it
// (frame and shape block), and the text's wrap attachment, which undo and
// redo swap with the one the text has then.
#pragma once

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Keeps the text's state and wrap for the open undo step.
void RecordTextWrapUndo(ObjectRef text);
uint8_t WrapUndoProc(UndoRecord* record, void* procData, uint32_t code, void* message);

}  // namespace lm::flowwrap
