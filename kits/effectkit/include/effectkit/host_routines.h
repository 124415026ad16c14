// Small routines over host operations that the drawing-aid and object-effect
// modules share: the double-click square test, drawing one object into the
// view, and finding and saving preference blocks.
#pragma once

#include <cstdint>

#include "platform/windows_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::effectkit {

// The host's double-click test over the square of two pixels around `point`.
uint8_t TestClickInSquare(int32_t time, platform::POINT point);

// Draws the object into the view with redrawing on; drawn in pen mode 10 a
// second time it takes the first drawing away.
void RedrawObject(ObjectRef object);

// The data of preference block (code, id) of any size, or null.
void* FindPrefData(uint32_t code, int32_t id);
// Stores `size` bytes into preference block (code, id), made or resized as
// needed; false (and the block gone) when it cannot be sized.
bool SavePrefBlock(uint32_t code, int32_t id, const void* data, int32_t size);

}  // namespace lm::effectkit
