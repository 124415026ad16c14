// What happens to the characters that do not fit on an open path: without
// flow the text is cut there; with flow they move on to the next object of
// the object's chain, which is made when there is none.
#pragma once

#include <cstdint>

#include "curve_text_record.h"

namespace lm::pathglyph {

// Asked by the layout for character `index` that passed the path's end.
// Nonzero: place it beyond the end; 0: the layout stops there.
int32_t HandleOverflow(int32_t index, ObjectRef object, CurveTextRecord** block, bool flow);

}  // namespace lm::pathglyph
