// Finding the drawing object under a click and the geometry a dimension
// tool measures on it: the ends of the straight edge picked, a diameter of
// an oval or arc, or its centre and squared radii.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"

namespace lm::calipers {

struct SnapResult {
  FixedPoint first{};   // an edge's or diameter's first end, or a centre
  FixedPoint second{};  // the other end
  double horizontalRadiusSquared = 0;
  double verticalRadiusSquared = 0;
};

// The topmost object of the current layer (a group's member when a group is
// hit) that `tool` can measure at the document point; 0 when none, with
// `out` all zero. The dimension being placed is passed over. A turned object
// is tested in its own coordinates, where `out` is given too.
ObjectRef FindSnapObject(const FixedPoint& point, WindowPoint window, int16_t tool, SnapResult& out);

// Whether both half-axes of a picked curve reach one raw 16.16 unit: a
// flatter curve has no centre to measure from.
bool HasBothHalfAxes(const SnapResult& snap);

// The oval or arc a radius, diameter or centre-mark press picks, its
// squared half-axes kept in the tool state; 0, after a beep, for none or a
// curve without both half-axes.
ObjectRef PickMeasuredCurve(const FixedPoint& press, int16_t tool, SnapResult& snap);

// Left end first; for a vertical pair the upper end first.
void OrderPointPair(FixedPoint& a, FixedPoint& b);

// Whether the point lies within `tolerance` points of segment a-b, its foot
// between the ends.
bool IsNearSegment(const FixedPoint& point, const FixedPoint& a, const FixedPoint& b, double tolerance);

// Half the object's pen width plus two screen pixels in document points.
double PickTolerance(ObjectRef object);

}  // namespace lm::calipers
