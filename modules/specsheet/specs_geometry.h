// The palette's conversions of line geometry: a line's length and angle as
// the Data page shows them (counter-clockwise from the right with the
// vertical axis pointing down, or compass angles), the inverse used when a
// typed length and angle move a line's end, and the rules that keep typed
// rectangles sound.
#pragma once

#include "sdk/geometry.h"

namespace lm::specsheet {

// The angle in degrees of the direction (dh, dv): 180 for a leftward
// horizontal, 0 for any other horizontal one (a zero-length line too).
double DirectionDegrees(Fixed dh, Fixed dv);

// The line {start v, start h, end v, end h}: its length in points and its
// angle as shown (compass angles when `compass`), never NaN.
void LineLengthAndAngle(const FixedRect& line, bool compass, double* length, double* angle);

// Mathematical degrees to compass degrees (0 up, clockwise) and back; both
// answer 0 <= result < 360.
double ToCompassAngle(double degrees);
double FromCompassAngle(double compass);

// The end of a line that starts at (startV, startH) with `length` and the
// shown `angle` (compass when `compass`), in the line's coordinates.
FixedPoint LineEnd(Fixed startV, Fixed startH, double length, double angle, bool compass);

// The smallest distance between a rectangle's near and far edges.
inline constexpr Fixed kMinimumExtent = 2 << 16;
// The coordinates a typed value may reach.
inline constexpr double kCoordinateLimit = 32000.0;

// A rectangle whose far edges lie at least kMinimumExtent beyond the near
// ones, every edge within the coordinate range: what Apply and Create take,
// whether the values were typed, replayed or sent by a tool.
bool IsSoundRect(const FixedRect& rect);

}  // namespace lm::specsheet
