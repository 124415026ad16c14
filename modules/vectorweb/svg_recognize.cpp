#include "svg_recognize.h"

#include <algorithm>
#include <cmath>

namespace lm::vectorweb {
namespace {

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }
bool NearPoint(const Point& a, const Point& b, double tolerance) {
  return Near(a.h, b.h, tolerance) && Near(a.v, b.v, tolerance);
}
bool NearAngle(double angle, double target) { return Near(angle, target, kSameCoordinate); }

}  // namespace

double Distance(const Point& a, const Point& b) { return std::hypot(b.h - a.h, b.v - a.v); }

double PointDirection(const Point& from, const Point& to) {
  const double dx = to.h - from.h, dy = to.v - from.v;
  if (std::fabs(dx) < kSameCoordinate) return dy < 0 ? 270 : dy > 0 ? 90 : 0;
  if (std::fabs(dy) < kSameCoordinate) return dx >= 0 ? 0 : 180;
  double angle = std::atan2(dy, dx) * 180.0 / M_PI;
  if (angle < 0) angle += 360;
  return angle;
}

bool IsIdentityMatrix(const lm::Matrix& m) {
  for (int i = 0; i < 9; ++i)
    if (!Near(m.m[i], i % 4 == 0 ? 1.0 : 0.0, kSameCoordinate)) return false;
  return true;
}

bool CurvesAreStraight(const Point* points, int32_t count) {
  if (count <= 0 || count % 4 != 0) return false;
  for (int32_t i = 0; i < count; i += 4)
    if (!NearPoint(points[i + 1], points[i], kSameCoordinate) ||
        !NearPoint(points[i + 2], points[i + 3], kSameCoordinate))
      return false;
  return true;
}

bool IsRectangleCorners(const Point& a, const Point& b, const Point& c, const Point& d) {
  const double ab = Distance(a, b), bc = Distance(b, c), cd = Distance(c, d), da = Distance(d, a);
  const double ac = Distance(a, c), bd = Distance(b, d);
  return ab > 0 && Near(ab, cd, kSameLength) && bc > 0 && Near(bc, da, kSameLength) && ac > 0 &&
         Near(ac, bd, kSameLength);
}

bool IsRectangleOutline(const Point* points, int32_t count) {
  return count == 5 && NearPoint(points[4], points[0], kSameLength) &&
         IsRectangleCorners(points[0], points[1], points[2], points[3]);
}

bool IsEllipsePath(const Point* p, int32_t count) {
  if (count != 16) return false;
  if (!NearPoint(p[15], p[0], kSameLength)) return false;
  if (!IsRectangleCorners(p[1], p[6], p[9], p[14]) || !Near(Distance(p[0], p[1]), Distance(p[14], p[15]), kSameLength))
    return false;
  if (!IsRectangleCorners(p[2], p[5], p[10], p[13]) || !Near(Distance(p[2], p[3]), Distance(p[4], p[5]), kSameLength))
    return false;
  for (double k : {kQuarterHandle, kHostQuarterHandle}) {
    const double across = k * Distance(p[0], p[7]);
    const double down = k * Distance(p[3], p[11]);
    if (across > 0 && Near(across, Distance(p[2], p[5]), kSameLength) && down > 0 &&
        Near(down, Distance(p[6], p[9]), kSameLength))
      return true;
  }
  return false;
}

RectShape RectangleParameters(const Point* p) {
  RectShape r{};
  r.angle = PointDirection(p[0], p[1]);
  if (NearAngle(r.angle, 0) || NearAngle(r.angle, 90) || NearAngle(r.angle, 180) || NearAngle(r.angle, 270)) {
    r.x0 = std::min({p[0].h, p[1].h, p[2].h});
    r.y0 = std::min({p[0].v, p[1].v, p[2].v});
    r.x1 = std::max({p[0].h, p[1].h, p[2].h});
    r.y1 = std::max({p[0].v, p[1].v, p[2].v});
    r.angle = 0;
    return r;
  }
  double turn = PointDirection(p[1], p[2]) - r.angle;
  if (turn < 0) turn += 360;
  Point corner = p[0];
  if (!NearAngle(turn, 90)) {
    // Traced the other way round: the side from p1 turns the right way.
    corner = p[1];
    r.angle += 180;
    if (r.angle > 360) r.angle -= 360;
  }
  r.x0 = corner.h;
  r.y0 = corner.v;
  r.x1 = corner.h + Distance(p[0], p[1]);
  r.y1 = corner.v + Distance(p[1], p[2]);
  return r;
}

EllipseShape EllipseParameters(const Point* p) {
  EllipseShape e{};
  e.centre = {(p[0].h + p[7].h) / 2, (p[0].v + p[7].v) / 2};
  e.rx = Distance(p[0], p[7]) / 2;
  e.ry = Distance(p[3], p[11]) / 2;
  if (std::fabs(e.rx - e.ry) < kSameRadius) {
    e.rx = e.ry = (e.rx + e.ry) / 2;
    e.angle = 0;
    return e;
  }
  e.angle = PointDirection(p[0], p[7]);
  if (NearAngle(e.angle, 180)) {
    e.angle = 0;
  } else if (NearAngle(e.angle, 90) || NearAngle(e.angle, 270)) {
    std::swap(e.rx, e.ry);
    e.angle = 0;
  }
  return e;
}

}  // namespace lm::vectorweb
