// The geometry of the circle and arc tools, in doubles: points are
// (vertical, horizontal) document points, the vertical axis pointing down.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/geometry.h"

namespace lm::shapekit {

struct PointD {
  double v = 0;
  double h = 0;
};

struct CircleD {
  PointD centre;
  double radius = 0;
};

double DoublePointDistance(const PointD& a, const PointD& b);

// The circle through three points: their mean with radius 0.00001 when they
// coincide, the outer two as diameter when they lie on one horizontal or
// vertical line; nullopt when they lie on a slanted line.
std::optional<CircleD> CircleFromThreePoints(const PointD& p1, const PointD& p2, const PointD& p3);

// The circle's square in 16.16; nullopt when it would reach the limits of
// the 16.16 range.
std::optional<FixedRect> CircleRect(const CircleD& circle);

// An arc of a circle centred on `o`: from the direction of p1 to that of p2,
// the way that passes the direction of p3 (p3 at p2: the shorter way,
// counter-clockwise at half a turn).
struct ArcD {
  double startDegrees = 0;  // counter-clockwise from the right
  double sweepDegrees = 0;  // positive: counter-clockwise
  int32_t hostStart = 0;    // whole degrees clockwise from the top
  Fixed hostSweep = 0;      // 16.16 degrees, positive clockwise
};
ArcD ArcFromPoints(const PointD& o, const PointD& p1, const PointD& p2, const PointD& p3);

}  // namespace lm::shapekit
