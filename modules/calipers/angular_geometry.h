// The geometry of an angular dimension: where two picked edges meet, the two
// rays that bound the measured angle (always below 180 degrees), the arc
// through the anchor in one or two pieces and the witness lines' ends. It
// runs live while the anchor is placed and again for every stored angular
// dimension that is drawn or rebuilt.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::calipers {

// The sixteen points in the order the record stores them.
enum AngularPoint : int {
  kVertex = 0,
  kRayPoint1,
  kRayPoint2,
  kWitnessStart1,
  kWitnessStart2,
  kArcPoint1,
  kArcPoint2,
  kWitnessEnd1,
  kWitnessEnd2,
  kAnchor,
  kOtherEnd1,
  kOtherEnd2,
  kLine1Start,
  kLine2Start,
  kLine1End,
  kLine2End,
  kAngularPoints,
};

struct AngularGeometry {
  FixedPoint p[kAngularPoints];
  Fixed startAngle;  // direction of ray 1
  Fixed sweep;       // signed, from ray 1 to ray 2, within (-180, 180)
  Fixed arc1Start;   // arc angles: 0 at the top, clockwise
  Fixed arc1Sweep;
  Fixed rayLength1;
  Fixed rayLength2;
  Fixed radius;
  Fixed arc2Start;
  Fixed arc2Sweep;  // 0: no second piece
};

// The six input points: first edge's two ends, first click, second edge's
// two ends, second click.
enum AngularInput : int { kEdge1A = 0, kEdge1B, kClick1, kEdge2A, kEdge2B, kClick2, kAngularInputs };

// v = slope * h + intercept; a vertical line sets the flag (slope 4096).
// -1 when p and q are the same point.
int16_t LineThroughPoints(const FixedPoint& p, const FixedPoint& q, bool& vertical, double& slope, double& intercept);
// 0 with the vertex set; -1 for a degenerate edge, parallel edges, or a
// vertex beyond what 16.16 coordinates hold.
int16_t IntersectLines(const FixedPoint in[kAngularInputs], AngularGeometry& g);
void ChooseRayPoints(const FixedPoint in[kAngularInputs], AngularGeometry& g);
// Ray lengths, start angle and sweep; the tool state's angle value and text angle.
void MeasureAngle(AngularGeometry& g);
void SnapAnchorToBisector(AngularGeometry& g);
void LayoutAngularArc(AngularGeometry& g);
// Nonzero when the anchor's direction lies inside the measured angle; else
// d1 and d2 are the signed turns from each ray away from the angle to it.
uint8_t TestAnchorInAngle(Fixed a0, Fixed a1, Fixed sweep, Fixed ca, Fixed& d1, Fixed& d2);
// The next of the four angles of two crossing lines.
void CycleAngularQuadrant(AngularGeometry& g);
// Nonzero when x lies inside the segment's box and is neither end.
uint8_t VertexInsideSegment(const FixedPoint& x, const FixedPoint& a, const FixedPoint& b);
// Rays, angle and arc again from the stored points; vertex and anchor stay.
void RebuildAngularGeometry(AngularGeometry& g);

}  // namespace lm::calipers
