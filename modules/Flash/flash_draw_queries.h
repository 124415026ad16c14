// What the Flash export answers the host's drawing when the host asks
// whether the export takes a drawing itself or leaves it to the host.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"

namespace lm::flash {

// Rectangles, ovals, polygons, Bezier paths and the like: their strokes may
// be drawn as combined outlines.
bool IsSimpleShape(int32_t objectKind);

// True when the host must draw the current drawing (text, mostly) itself:
// a drawing mode, a fill ink or a pen the movie has no form for, a stroke
// effect, a scaled run, or text filled elsewhere (then *fillElsewhere).
bool NeedsHostDrawing(const DrawState& state, bool* fillElsewhere);

// True when the host is to hand the stroke over as the outline of the
// area the pen covers: always for a simple shape with accurate strokes,
// and in editor movies for wide pens the movie cannot draw as they are.
bool WantsStrokeOutline(const DrawState& state, int32_t objectKind, bool approximateStrokes, bool playerMode);

}  // namespace lm::flash
