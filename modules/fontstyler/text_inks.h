// Text colours: an ink of the ink palette given to the characters (fill),
// to the text box (background) or to the box's frame. It goes to the
// selected objects when there are any, else to the text in edit, else to
// the defaults for new text and new text boxes.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::fontstyler {

enum class TextInk : int16_t { kFill = 1, kBackground = 2, kFrame = 3 };

// The change, without an undo step of its own.
void ApplyTextInk(InkRef entry, TextInk kind);
// The change as one undo step, "Undo Apply Color Attributes".
void ApplyTextInkStep(InkRef entry, TextInk kind);

}  // namespace lm::fontstyler
