// The lines of a slanted text: each starts further along by the slant amount
// per point it lies down the frame (across it, for vertical text); a frame
// resized keeps its slant in proportion.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// TM_TEXT_SLANT_OFFSET: the Fixed shift of the line (SlantLineRecord) in
// the text of the slant block; 0 for a line below what a linked frame holds.
Fixed SlantShiftOfLine(void* line, const void* shapeBlock);
// TM_TEXT_FRAME_SCALED (the frame's previous left and right edges, Fixed, at
// +4 and +8): the slant extent of the text in edit follows its new width.
void RescaleSlantOfEditedText(const void* change);

}  // namespace lm::flowwrap
