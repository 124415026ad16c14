// What the Arrow Manager panel draws itself: the two wells (a sample path
// carrying the well's arrowhead), the edit box (the path's end, the axis,
// the arrowhead at its magnification and its six handles) and the bracket
// lines around the wells.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::linecaps {

// Each draws into `target`, the item's device context, at `rect` (the item
// in dialog coordinates), as a TM_DIALOG_DRAW_ITEM gives them.
void DrawArrowWell(int32_t well, void* target, const Rect16& rect);
void DrawArrowEditBox(void* target, const Rect16& rect);
void DrawWellBrackets(void* target, const Rect16& rect);

}  // namespace lm::linecaps
