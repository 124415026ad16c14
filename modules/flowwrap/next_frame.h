// A new frame of a chain, placed where the user clicked after picking a
// frame's flow marker, and the undo record that takes it out again.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Makes the frame after `previous` at the clicked point (its top left; for
// vertical text its top right): it takes the previous frame's size (twice
// the height plus 32 points when that frame holds no text), its last
// paragraph format and its place in the chain. 0, or -108 with the chain as
// it was and no frame left behind when the frame could not be made.
int32_t CreateNextFlowFrame(const FixedPoint* point, ObjectRef previous);

// Posts the undo record of a frame inserted into a chain ("Undo Create Flow Text").
void RecordFrameInsertUndo(ObjectRef frame);
uint8_t FrameInsertUndoProc(UndoRecord* record, void* word, uint32_t code, void* data);

}  // namespace lm::flowwrap
