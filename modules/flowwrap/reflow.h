// The reflow of a linked frame after its text was edited or laid out again
// (TM_TEXT_REFLOW): what does not fit moves on, room left is filled from the
// next frame, a first line that fits goes back to the previous frame, and a
// paragraph continued from the previous frame keeps its least lines.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// `shapeBlock` is the changed frame's shape block (the message's second word).
void ReflowLinkedText(ReflowRequest* request, void* shapeBlock);

// Whether the paragraph the frame continues from the previous frame keeps
// fewer of its lines in the frame than its least number (+116) once the
// frame's first `offset` characters are gone. `info` describes the frame;
// `previousLast` is the previous frame's last character (-1: none).
bool SplitParagraphTooShort(ObjectRef frame, const TextObjectInfo& info, int32_t previousLast, int32_t offset);
// The previous frame gives up lines until the paragraph the frame continues
// keeps its least lines; its capacity is put back afterwards.
void EnforceKeepLines(ObjectRef frame);

// The last character of a frame's text, -1 when it has none.
int32_t LastCharOf(ObjectRef frame);

}  // namespace lm::flowwrap
