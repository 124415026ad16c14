// The drawn shape of a smart line: a straight line, or the elbow of a
// Kinked line leaving its start and reaching its end along an axis; an
// Invisible line has none.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::connector {

// The 3 points (flags differ) or 4 points (flags equal) from p0 to p1 of a
// Kinked line; the count.
int32_t KinkedPoints(bool verticalStart, bool verticalStop, FixedPoint p0, FixedPoint p1, FixedPoint out[4]);

// Draws the shape of a line of `kind` from p0 to p1 through the host's port.
void DrawLineShape(int32_t kind, bool verticalStart, bool verticalStop, FixedPoint p0, FixedPoint p1);

// The Kinked flags a site gives: the middle of the top or bottom edge.
inline bool VerticalSite(int16_t site) { return site == 1 || site == 7; }

}  // namespace lm::connector
