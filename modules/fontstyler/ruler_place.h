// Where the text being shown stands along a ruler: the ruler follows the
// text's place in the document view, so that each marker stands over the
// column (or the row, on the vertical ruler) of the text it belongs to.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::fontstyler {

// The text's start edge (its left, the top for the vertical ruler) in the
// pixels of the ruler's item, counted from the item's left (top) edge: the
// object's place in the view, taken to the screen and into the ruler's own
// window. Without a ruler window, the place in the view.
int32_t RulerTextStart(ObjectRef object, bool vertical);

}  // namespace lm::fontstyler
