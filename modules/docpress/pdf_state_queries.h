// Answers the PDF writer gives when the drawing asks whether it takes a path or a
// state itself (0) or leaves it to the host (1).
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"

namespace lm::docpress {

// 1 when any of the drawing state's flag bits is set.
int32_t PdfStateFlagAnswer(const DrawState& state);

// 0 when the PDF writer's own operators paint the path exactly: the object's
// stroke a plain pen, a solid pen ink or no pen, a pen as wide as it is high and no
// dashes; then `closeFlag` is what the path painting is to close with, kept
// in `*rememberedClose`. Otherwise 1, and the remembered flag is cleared.
int32_t PdfPathPaintAnswer(const DrawState& state, int32_t closeFlag, int32_t* rememberedClose);

}  // namespace lm::docpress
