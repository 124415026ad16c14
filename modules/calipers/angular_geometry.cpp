#include "angular_geometry.h"

#include <cmath>
#include <cstdlib>

#include "dim_geometry.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr Fixed kA180 = 180 << 16, kA360 = 360 << 16;
// The largest span of two ray directions still taken as below a half turn.
constexpr Fixed kBelowHalfTurn = 11796479;
constexpr Fixed kFixedPiValue = 205888;
constexpr double kSteepSlope = 4096.0;
// A vertex farther out than this cannot be kept as a 16.16 point.
constexpr double kLargestCoordinate = 32767.0;

// One coordinate as 16.16 after the arithmetic in doubles; false when the
// value does not fit (a vertex of nearly parallel edges far away).
bool ToCoordinate(double value, Fixed& out) {
  if (!std::isfinite(value) || std::fabs(value) > kLargestCoordinate) return false;
  out = DoubleToFixed(value);
  return true;
}

Fixed Coordinate(const FixedPoint& p, bool vertical) { return vertical ? p.v : p.h; }

// The ray point of one edge a-b clicked at c, seen from the vertex x.
void ChooseOnEdge(const FixedPoint& a, const FixedPoint& b, const FixedPoint& c, const FixedPoint& x,
                  FixedPoint& rayPoint, FixedPoint& otherEnd) {
  const bool vertical = a.h == b.h;
  const bool aLow = Coordinate(a, vertical) <= Coordinate(b, vertical);
  const FixedPoint& lo = aLow ? a : b;
  const FixedPoint& hi = aLow ? b : a;
  const Fixed at = Coordinate(x, vertical);
  if (at <= Coordinate(lo, vertical)) {
    rayPoint = hi;
  } else if (at >= Coordinate(hi, vertical)) {
    rayPoint = lo;
  } else {
    rayPoint = Coordinate(c, vertical) > at ? hi : lo;
  }
  otherEnd = rayPoint == a ? b : a;
}

Fixed RayDirection(const AngularGeometry& g, int ray, int other) {
  const FixedPoint& vertex = g.p[kVertex];
  const FixedPoint& through = g.p[ray] == vertex ? g.p[other] : g.p[ray];
  return PointAngle(through, vertex);
}

// The vertex's level, `distance` to its right, turned by `direction`.
FixedPoint OnRay(const FixedPoint& vertex, Fixed distance, Fixed direction) {
  FixedPoint p{vertex.v, vertex.h + distance};
  RotatePointAbout(p, vertex, direction, 1);
  return p;
}

Fixed Magnitude(Fixed value) { return value < 0 ? -value : value; }

}  // namespace

int16_t LineThroughPoints(const FixedPoint& p, const FixedPoint& q, bool& vertical, double& slope, double& intercept) {
  vertical = false;
  if (p == q) return -1;
  if (p.v == q.v) {
    slope = 0;
    intercept = FixedToDouble(p.v);
  } else if (p.h == q.h) {
    vertical = true;
    slope = kSteepSlope;
    intercept = 0;
  } else {
    slope = (FixedToDouble(p.v) - FixedToDouble(q.v)) / (FixedToDouble(p.h) - FixedToDouble(q.h));
    intercept = FixedToDouble(p.v) - FixedToDouble(p.h) * slope;
  }
  return 0;
}

int16_t IntersectLines(const FixedPoint in[kAngularInputs], AngularGeometry& g) {
  bool vertical1 = false, vertical2 = false;
  double slope1 = 0, slope2 = 0, intercept1 = 0, intercept2 = 0;
  if (LineThroughPoints(in[kEdge1A], in[kEdge1B], vertical1, slope1, intercept1) != 0 ||
      LineThroughPoints(in[kEdge2A], in[kEdge2B], vertical2, slope2, intercept2) != 0) {
    return -1;
  }
  if (slope1 == slope2 || (vertical1 && vertical2)) return -1;
  FixedPoint vertex{};
  bool fits = true;
  if (vertical1) {
    vertex.h = in[kEdge1A].h;
    fits = ToCoordinate(FixedToDouble(vertex.h) * slope2 + intercept2, vertex.v);
  } else if (vertical2) {
    vertex.h = in[kEdge2A].h;
    fits = ToCoordinate(FixedToDouble(vertex.h) * slope1 + intercept1, vertex.v);
  } else if (slope1 == 0) {
    vertex.v = in[kEdge1A].v;
    fits = ToCoordinate((FixedToDouble(vertex.v) - intercept2) / slope2, vertex.h);
  } else if (slope2 == 0) {
    vertex.v = in[kEdge2A].v;
    fits = ToCoordinate((FixedToDouble(vertex.v) - intercept1) / slope1, vertex.h);
  } else {
    fits = ToCoordinate((intercept2 - intercept1) / (slope1 - slope2), vertex.h) &&
           ToCoordinate(FixedToDouble(vertex.h) * slope1 + intercept1, vertex.v);
  }
  if (!fits) return -1;
  g.p[kVertex] = vertex;
  return 0;
}

void ChooseRayPoints(const FixedPoint in[kAngularInputs], AngularGeometry& g) {
  ChooseOnEdge(in[kEdge1A], in[kEdge1B], in[kClick1], g.p[kVertex], g.p[kRayPoint1], g.p[kOtherEnd1]);
  ChooseOnEdge(in[kEdge2A], in[kEdge2B], in[kClick2], g.p[kVertex], g.p[kRayPoint2], g.p[kOtherEnd2]);
}

void MeasureAngle(AngularGeometry& g) {
  g.rayLength1 = DimPointDistance(g.p[kRayPoint1], g.p[kVertex]);
  g.rayLength2 = DimPointDistance(g.p[kRayPoint2], g.p[kVertex]);
  const Fixed a0 = RayDirection(g, kRayPoint1, kOtherEnd1);
  const Fixed a1 = RayDirection(g, kRayPoint2, kOtherEnd2);
  Fixed d = a1 - a0;
  if (d >= kA180) d -= kA360;
  if (d <= -kA180) d += kA360;
  g.startAngle = a0;
  g.sweep = d;
  if (DimToolState* state = GetDimToolState()) {
    state->measuredAngle = Magnitude(d);
    state->textAngle = 0;
  }
}

void SnapAnchorToBisector(AngularGeometry& g) {
  const Fixed b = NormalizeAngle(g.startAngle + Host().FixedDiv(g.sweep, 2 << 16));
  const Fixed c = PointAngle(g.p[kAnchor], g.p[kVertex]);
  if (b < c) {
    RotatePointAbout(g.p[kAnchor], g.p[kVertex], c - b, 2);
  } else {
    RotatePointAbout(g.p[kAnchor], g.p[kVertex], b - c, 1);
  }
}

uint8_t TestAnchorInAngle(Fixed a0, Fixed a1, Fixed sweep, Fixed ca, Fixed& d1, Fixed& d2) {
  const Fixed lo = a0 < a1 ? a0 : a1, hi = a0 < a1 ? a1 : a0;
  bool inside = lo <= ca && ca <= hi;
  if (hi - lo > kBelowHalfTurn) inside = !inside;
  if (inside) {
    d1 = d2 = 0;
    return 1;
  }
  d1 = ca - a0;
  d2 = ca - a1;
  if (sweep < 0) {
    if (d1 < 0) d1 += kA360;
    if (d2 > 0) d2 -= kA360;
  } else {
    if (d1 > 0) d1 -= kA360;
    if (d2 < 0) d2 += kA360;
  }
  return 0;
}

void LayoutAngularArc(AngularGeometry& g) {
  const DimFormat& format = Working().workingFormat;
  const DimStandard& standard = Working().workingStandard;
  const FixedPoint& vertex = g.p[kVertex];
  g.radius = DimPointDistance(g.p[kAnchor], vertex);
  const Fixed a0 = g.startAngle, a1 = NormalizeAngle(a0 + g.sweep);
  const Fixed ca = PointAngle(g.p[kAnchor], vertex);
  g.p[kArcPoint1] = OnRay(vertex, g.radius, a0);
  g.p[kArcPoint2] = OnRay(vertex, g.radius, a1);
  g.p[kWitnessEnd1] = OnRay(vertex, g.radius + standard.witnessExtension, a0);
  g.p[kWitnessEnd2] = OnRay(vertex, g.radius + standard.witnessExtension, a1);
  g.p[kWitnessStart1] = OnRay(vertex, g.rayLength1 + standard.witnessGap, a0);
  g.p[kWitnessStart2] = OnRay(vertex, g.rayLength2 + standard.witnessGap, a1);
  Fixed d1 = 0, d2 = 0;
  const bool inside = TestAnchorInAngle(a0, a1, g.sweep, ca, d1, d2) != 0;
  if (format.arrowsInside != 0) {
    g.arc1Start = a0;
    g.arc1Sweep = g.sweep;
    g.arc2Start = a1, g.arc2Sweep = 0;
    if (!inside) {
      if (Magnitude(d1) < Magnitude(d2)) {
        g.arc2Start = a0, g.arc2Sweep = d1;
      } else {
        g.arc2Start = a1, g.arc2Sweep = d2;
      }
    }
  } else {
    const Fixed circumference = Host().FixedMul(Host().FixedMul(2 << 16, kFixedPiValue), g.radius);
    const Fixed t = standard.outsideLineLength < circumference
                        ? Host().FixedMul(Host().FixedDiv(standard.outsideLineLength, circumference), kA360)
                        : kA360;
    g.arc1Start = a0;
    g.arc2Start = a1;
    g.arc1Sweep = g.sweep < 0 ? t : -t;
    g.arc2Sweep = g.sweep < 0 ? -t : t;
    if (!inside) {
      if (Magnitude(d1) < Magnitude(d2)) {
        if (Magnitude(g.arc1Sweep) < Magnitude(d1)) g.arc1Sweep = d1;
      } else if (Magnitude(g.arc2Sweep) < Magnitude(d2)) {
        g.arc2Sweep = d2;
      }
    }
  }
  g.arc1Start = NormalizeAngle(g.arc1Start + (90 << 16));
  g.arc2Start = NormalizeAngle(g.arc2Start + (90 << 16));
}

void CycleAngularQuadrant(AngularGeometry& g) {
  FixedPoint* p = g.p;
  const FixedPoint s1 = p[kLine1Start], s2 = p[kLine2Start], e1 = p[kLine1End], e2 = p[kLine2End];
  struct Step {
    FixedPoint a, b, ray1, ray2, other1, other2;
  };
  const Step cycle[] = {
      {s1, s2, s2, e1, e2, s1}, {s2, e1, e1, e2, s1, s2}, {e1, e2, e2, s1, s2, e1}, {e2, s1, s1, s2, e1, e2}};
  for (const Step& step : cycle) {
    const bool match =
        (p[kRayPoint1] == step.a && p[kRayPoint2] == step.b) || (p[kRayPoint1] == step.b && p[kRayPoint2] == step.a);
    if (!match) continue;
    p[kRayPoint1] = step.ray1, p[kRayPoint2] = step.ray2;
    p[kOtherEnd1] = step.other1, p[kOtherEnd2] = step.other2;
    return;
  }
}

uint8_t VertexInsideSegment(const FixedPoint& x, const FixedPoint& a, const FixedPoint& b) {
  auto between = [](Fixed value, Fixed one, Fixed two) {
    return (value >= one && value <= two) || (value >= two && value <= one);
  };
  return between(x.h, a.h, b.h) && between(x.v, a.v, b.v) && !(x == a) && !(x == b) ? 1 : 0;
}

void RebuildAngularGeometry(AngularGeometry& g) {
  FixedPoint in[kAngularInputs] = {g.p[kLine1Start], g.p[kLine1End], g.p[kRayPoint1],
                                   g.p[kLine2Start], g.p[kLine2End], g.p[kRayPoint2]};
  // After a quadrant step ray 1 may lie on the second edge.
  if (!(g.p[kRayPoint1] == g.p[kLine1Start]) && !(g.p[kRayPoint1] == g.p[kLine1End])) {
    in[kClick1] = g.p[kRayPoint2];
    in[kClick2] = g.p[kRayPoint1];
  }
  ChooseRayPoints(in, g);
  MeasureAngle(g);
  if (Working().workingFormat.centerText != 0) SnapAnchorToBisector(g);
  LayoutAngularArc(g);
}

}  // namespace lm::calipers
