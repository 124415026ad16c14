// Drawing a path with the neon stroke: passes from the full pen in the
// outer colour down to the narrowest in the core colour.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"

namespace lm {
struct StrokeEffectRecord;
}

namespace lm::neon {

// The number of passes for a pen `pixels` wide on the output: the width by a
// divisor (2, or on the screen and in exports 3 above 10 pixels and 4 above
// 20), at least 2 and at most 40.
int32_t NeonPassCount(int32_t pixels, bool previews, int32_t outputMode);
// The colour `fraction` (16.16, 0 to 1.0) of the way from `from` to `to`.
ColorRecord BlendColors(const ColorRecord& from, const ColorRecord& to, Fixed fraction);

// Draws the passes of a version-2015 record (its layers are sorted in
// place); 1 when drawn or when there is nothing to draw. On the mask route
// a transparent end fades to the other end's colour made transparent, and
// two transparent ends draw nothing.
int32_t DrawNeonPasses(const DoublePoint* points, int32_t count, void* record, bool alternate, bool maskRoute = false);
// Draws `data`, a neon record of any layout that is left as it is, along the
// path (a curve path when `alternate`): 1 when drawn, 0 when not, -1 when
// the record cannot be read.
int32_t DrawNeonRecord(const DoublePoint* points, int32_t count, const void* data, uint32_t size, bool alternate);
// TM_STROKE_EFFECT_DRAW (alternate false) and _ALT: 1 when drawn, 0 when the
// record cannot be read (the host then strokes the path plainly). A
// transparent layer on a screen-like output draws through a mask.
int32_t DrawNeonStroke(const StrokeEffectRecord& request, bool alternate);

}  // namespace lm::neon
