#include "arc_points.h"

#include <algorithm>
#include <cmath>

#include "shell/module_globals.h"
#include "transform_records.h"

namespace lm::import {
namespace {

constexpr double kTolerance = 0.00001;
constexpr double kFullCircle = 2.0 * M_PI;

// (vertical, horizontal) in doubles.
struct VH {
  double v;
  double h;
};

VH ToDoubles(const FixedPoint& point) {
  double out[2];
  FixedPointToDoubles(out, point.v, point.h);
  return {out[0], out[1]};
}

bool Near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

struct Circle {
  VH centre;
  double radius;
};

Circle CircleThrough(VH s, VH e, VH t) {
  if (Near(s.v, e.v) && Near(s.v, t.v) && Near(s.h, e.h) && Near(s.h, t.h))
    return {{(s.v + e.v + t.v) / 3, (s.h + e.h + t.h) / 3}, kTolerance};
  if (Near(s.v, e.v) && Near(s.v, t.v)) {
    const double lo = std::min({s.h, e.h, t.h}), hi = std::max({s.h, e.h, t.h});
    return {{(s.v + e.v + t.v) / 3, (lo + hi) / 2}, (hi - lo) / 2};
  }
  if (Near(s.h, e.h) && Near(s.h, t.h)) {
    const double lo = std::min({s.v, e.v, t.v}), hi = std::max({s.v, e.v, t.v});
    return {{(lo + hi) / 2, (s.h + e.h + t.h) / 3}, (hi - lo) / 2};
  }
  // The crossing of the perpendicular bisectors of start-end and end-through
  // (points on one line give no finite centre, which the range test refuses).
  const double ax = e.h - s.h, ay = e.v - s.v, bx = t.h - e.h, by = t.v - e.v;
  const double am = (s.h * s.h - e.h * e.h + s.v * s.v - e.v * e.v) / 2;
  const double bm = (e.h * e.h - t.h * t.h + e.v * e.v - t.v * t.v) / 2;
  const double det = ax * by - ay * bx;
  const double ch = (-am * by + bm * ay) / det;
  const double cv = (-bm * ax + am * bx) / det;
  return {{cv, ch}, std::hypot(s.h - ch, s.v - cv)};
}

// Counter-clockwise from the positive horizontal axis (v grows downwards).
double AngleOf(VH point, VH centre) { return std::atan2(-(point.v - centre.v), point.h - centre.h); }

double TurnFrom(double from, double to) {
  double turn = std::fmod(to - from, kFullCircle);
  if (turn < 0) turn += kFullCircle;
  return turn;
}

}  // namespace

int32_t MapArcPoints(ObjectRef arcObject, const FixedPoint& start, const FixedPoint& end, const FixedPoint& through,
                     FixedRect& outRect, FixedPoint& outCentre, FixedRect* outOval) {
  HostProcs& host = Host();
  const VH s = ToDoubles(start), e = ToDoubles(end), t = ToDoubles(through);
  const Circle circle = CircleThrough(s, e, t);
  const VH c = circle.centre;
  const double r = circle.radius;
  const double lowest = host.FixedToDouble(Fixed(0x800000FF));
  const double highest = host.FixedToDouble(Fixed(0x7FFFFF00));
  // Written so that a centre that is not a number fails too.
  if (!(c.v - r > lowest) || !(c.h - r > lowest) || !(c.v + r < highest) || !(c.h + r < highest)) return -1;

  const FixedPoint centre = DoublesToFixedPair(c.v, c.h);
  const Fixed radius = host.DoubleToFixed(r);
  outRect = {centre.v - radius, centre.h - radius, centre.v + radius, centre.h + radius};
  if (outOval != nullptr) *outOval = outRect;

  double a0 = AngleOf(s, c), a1 = AngleOf(e, c);
  const double throughTurn = TurnFrom(a0, AngleOf(t, c)), endTurn = TurnFrom(a0, a1);
  const bool clockwise = throughTurn > endTurn || (throughTurn == endTurn && throughTurn > M_PI);
  if (a0 < 0) a0 += kFullCircle;
  if (a1 < 0) a1 += kFullCircle;
  if (clockwise && a1 > a0) a1 -= kFullCircle;
  if (!clockwise && a1 < a0) a1 += kFullCircle;

  double sweepDegrees = (a1 - a0) * 180.0 / M_PI;
  if (sweepDegrees >= 360) {
    sweepDegrees -= 360;
  } else if (sweepDegrees <= -360) {
    sweepDegrees += 360;
  }
  const Fixed sweep = host.DoubleToFixed(sweepDegrees);
  const Fixed startAngle = host.DoubleToFixed(a0 * 180.0 / M_PI);
  // Degrees clockwise from the top, as the host's arcs take them.
  Fixed fromTop = startAngle - IntToFixed(90);
  if (fromTop < 0) fromTop += IntToFixed(360);
  const Fixed hostStart = fromTop == 0 ? 0 : IntToFixed(360) - fromTop;

  host.SetShapeParameters(arcObject, hostStart, -sweep);
  const int32_t sweepUp = int32_t((int64_t(-sweep) + 0xFFFF) >> 16);
  host.GetArcBounds(hostStart >> 16, sweepUp, &outRect, 1);
  outCentre = centre;
  return 0;
}

}  // namespace lm::import
