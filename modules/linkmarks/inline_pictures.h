// Inline pictures as the host's text engine lays them out and draws them:
// the picture record the character's style names gives the size, and the
// picture's objects, made again, are drawn where the character stands.
#pragma once

#include <cstdint>

#include "sdk/text_records.h"

namespace lm::linkmarks {

// Hook event 1: the picture's size; 1 when the style names a picture.
int32_t MeasureInlinePicture(TextHookMeasureEvent& event);
// Hook event 2: the picture drawn with its bottom a point below the pen's
// baseline; 1 when drawn. A run of other characters with the picture's
// style draws nothing and has its text cleaned up later.
int32_t DrawInlinePicture(const TextHookDrawEvent& event);

}  // namespace lm::linkmarks
