#include "dxf_bulge_arcs.h"

#include <algorithm>
#include <cmath>

#include "dxf_entities.h"
#include "dxf_geometry.h"
#include "dxf_state.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/path_records.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr double kPi = 3.1415926536;
constexpr double kTwoPi = 6.2831853072;
constexpr double kDegreesPerRadian = 57.295779513082;
constexpr double kTiny = 0.0001;
constexpr int16_t kKindBezier = 10;

DoublePoint ToDoubles(const FixedPoint& p) { return {FixedToDouble(p.h), FixedToDouble(p.v)}; }

// The centre moved along the normal of the chord p2 -> p1 by `distance`; a
// positive distance keeps the centre on the side around which the arc runs
// counter-clockwise from p1 to p2 on screen.
void OffsetAlongNormal(const DoublePoint& p2, const DoublePoint& p1, double distance, DoublePoint* centre) {
  const double dh = p1.h - p2.h, dv = p1.v - p2.v;
  if (std::fabs(dh) < kTiny && std::fabs(dv) < kTiny) return;
  const double length = std::hypot(dh, dv);
  centre->h += distance * (-dv / length);
  centre->v += distance * (dh / length);
}

// Radians counter-clockwise from the positive horizontal axis, up being
// decreasing v, of `p` seen from `centre`; 0 to 2 pi.
double VectorAngle(const DoublePoint& p, const DoublePoint& centre) {
  const double dh = p.h - centre.h, up = centre.v - p.v;
  double angle = 0;
  if (std::fabs(dh) < kTiny) {
    angle = up > 0 ? kPi / 2 : 3 * kPi / 2;
  } else if (std::fabs(up) < kTiny) {
    angle = dh > 0 ? 0 : kPi;
  } else {
    angle = std::atan2(up, dh);
  }
  while (angle < 0) angle += kTwoPi;
  while (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

// Whole degrees counter-clockwise from three o'clock to the host's
// clockwise degrees from twelve o'clock, 0 to 359.
int16_t MathToHostAngle(int32_t degrees) {
  int32_t host = 450 - degrees;
  if (host < 0) host += 360;
  return int16_t(host % 360);
}

}  // namespace

bool BulgeArcGeometry(const FixedPoint& p1, const FixedPoint& p2, Fixed bulge, FixedRect* box, int16_t* start,
                      int16_t* sweep) {
  if (bulge == 0 || p1 == p2) return false;
  bool neg = bulge < 0;
  double theta = 4.0 * std::atan(std::fabs(FixedToDouble(bulge)));
  const DoublePoint a = ToDoubles(p1), b = ToDoubles(p2);
  const Fixed chord = Host().PointDistance(&p1, &p2);
  DoublePoint centre{(a.h + b.h) / 2.0, (a.v + b.v) / 2.0};
  Fixed radius = 0;
  if (bulge == kFixedOne || bulge == -kFixedOne) {
    radius = Host().FixedDiv(chord, 2 * kFixedOne);
    const FixedPoint middle{Host().DoubleToFixed(centre.v), Host().DoubleToFixed(centre.h)};
    *start = Host().RoundFixedToShort(DirectionAngle(p1, middle));
    *sweep = neg ? 180 : -180;
  } else {
    // Counter-clockwise for a positive bulge: a negative host sweep.
    const int16_t degrees = Host().RoundFixedToShort(Host().DoubleToFixed(theta * kDegreesPerRadian));
    *sweep = neg ? degrees : int16_t(-degrees);
    // More than a half turn: the centre lies on the chord's other side.
    if (theta > kPi) {
      neg = !neg;
      theta = kTwoPi - theta;
    }
    const double alpha = (kPi - theta) / 2.0, c = FixedToDouble(chord);
    const double r = c * std::sin(alpha) / std::sin(theta);
    double d = std::sqrt(std::max(0.0, r * r - (c / 2.0) * (c / 2.0)));
    if (neg) d = -d;
    OffsetAlongNormal(b, a, d, &centre);
    radius = Host().DoubleToFixed(r);
    *start = MathToHostAngle(int32_t(VectorAngle(a, centre) * kDegreesPerRadian));
  }
  const Fixed ch = Host().DoubleToFixed(centre.h), cv = Host().DoubleToFixed(centre.v);
  *box = FixedRect{cv - radius, ch - radius, cv + radius, ch + radius};
  return true;
}

int16_t ArcToBezierPath(const FixedRect& box, int16_t start, int16_t sweep, int16_t colour, int16_t lineType,
                        Fixed penWidth, ObjectRef* out) {
  *out = -1;
  MemBlock block = Host().MakeArcPath(&box, start, sweep, 0);
  if (block == nullptr) return kStatusOk;
  ObjectRef path = -1;
  int16_t status = NewObjectOfKind(&path, kKindBezier);
  if (status == kStatusOk) {
    if (Host().SetObjectPoints(path, PointBlockPoints(block), PointBlockCount(block)) != 0) {
      status = kStatusOutOfMemory;
    } else {
      Host().RecalcObjectBounds(path, 0);
      ApplyEntityPen(path, colour, lineType, penWidth);
    }
  }
  Host().FreeMemBlock(block);
  if (status != kStatusOk) {
    if (path != -1) Host().DisposeObject(path);
    return status;
  }
  *out = path;
  return kStatusOk;
}

int16_t MakeBulgeArc(const PolylineVertex& first, const PolylineVertex& second, ObjectRef* out) {
  *out = -1;
  const Fixed bulge = first.bulge != 0 ? first.bulge : second.bulge;
  FixedRect box{};
  int16_t start = 0, sweep = 0;
  if (!BulgeArcGeometry(first.point, second.point, bulge, &box, &start, &sweep)) return kStatusOk;
  ObjectRef arc = -1;
  if (const int16_t status = NewObjectOfKind(&arc, kObjectArc); status != kStatusOk) {
    if (arc != -1) Host().DisposeObject(arc);
    return status;
  }
  // The host draws an arc in its oval's own box, so the box is not reduced
  // to the quarter or half of it that the arc covers.
  Host().SetObjectField(arc, int32_t(start) * kFixedOne, kFieldArcStart);
  Host().SetObjectField(arc, int32_t(sweep) * kFixedOne, kFieldArcSweep);
  Host().SetObjectBounds(&box, arc);
  ApplyEntityPen(arc, first.colour, first.lineType, first.penWidth);
  Host().RecalcObjectBounds(arc, 0);
  if (Import().arcsToBeziers == 1) {
    ObjectRef path = -1;
    if (ArcToBezierPath(box, start, sweep, first.colour, first.lineType, first.penWidth, &path) == kStatusOk &&
        path != -1) {
      Host().DisposeObject(arc);
      arc = path;
    }
  }
  *out = arc;
  return kStatusOk;
}

}  // namespace lm::cadbridge
