// The cairo source of an 8 x 8 pattern ink (draw_patterns.cpp).
#pragma once

#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace lm::host {

// A repeating surface of the pattern's two colours, one bit to the cell
// size the pattern gives (points), anchored at the page's origin; null when
// cairo cannot make it. The caller destroys it.
cairo_pattern_t* MakePatternSource(const PatternInk& pattern, const DoublePoint& origin);

}  // namespace lm::host
