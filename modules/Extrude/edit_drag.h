// The drag of an extruded object in 3D edit mode, run while the button is
// held: a press on a face handle stretches the object along that face's
// axis, any other press turns it like a trackball (about the view axis when
// the pointer is outside the ball's circle). Quick drags show the inverted
// box; a press held still for more than 200 ms first redraws the shaded
// object at every step.
#pragma once

#include <cstdint>

#include "record_access.h"

namespace lm::extrude {

// The smallest size of any axis, in points.
inline constexpr double kSmallestSize = 4.0;
// No axis grows past the largest whole value of a page coordinate.
inline constexpr double kLargestSize = 32767.0;
// A press held this long without moving redraws the object as it turns.
inline constexpr uint32_t kLongPressMs = 200;

// The angle of (h, v) about the origin in window pixels, in degrees.
double PointAngleDegrees(double h, double v);

// Tracks one drag on the object's record until the release. `face` and
// `handle` are what the press hit (handle 4 and a face 1 to 6 scale, else
// the drag turns). `frame` is the object's frame, updated while scaling;
// `live` is set to the long-press result while the drag runs. True when the
// pointer moved and the record changed.
bool TrackRecordDrag(ObjectRef object, int32_t face, int32_t handle, FixedRect* frame, uint8_t* live);

}  // namespace lm::extrude
