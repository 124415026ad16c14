// Paint that modules own: fills whose ink type is a tool code go to that tool
// as TM_DRAW_FILL, and so do pens of such an ink (the area the pen covers);
// strokes whose type is a tool code go as a stroke effect (220 for polygon
// paths, 221 for curve paths). Patterns ('PATS') are the port's own paint.
// The standard path procedures ask here before they paint.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"

namespace lm::host {

// Hands the owned parts of a paint to their owners and answers the flags
// (PathFlag) the host still paints itself. A fill whose owner is not loaded is left out rather than painted in
// whatever colour the port last had.
int32_t DrawOwnedPaint(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves);
// True when a fill in the drawing state's fill ink goes to a module.
bool FillOwnedByModule(const DrawState& state);

// A stroke the live port's StrokeQuery asks for as an outline while the
// drawing state's accurate-strokes byte is 0 (an export writer that cannot
// draw the pen as it is clears it): the area the pen covers is
// filled in the pen's paint through the port's polygon procedure. False,
// and nothing drawn, when the port does not ask or the pen covers nothing.
bool DrawStrokeAsOutline(const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves);

}  // namespace lm::host
