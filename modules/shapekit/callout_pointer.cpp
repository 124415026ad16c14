#include "callout_pointer.h"

#include <algorithm>
#include <cmath>

#include "sdk/fixed.h"

namespace lm::shapekit {
namespace {

enum Side { kSideBottom = 1, kSideLeft = 2, kSideTop = 3, kSideRight = 4 };
constexpr size_t kEndRecords = 6;  // at each end of the subpath

struct Point {
  double v, h;
};
struct Box {
  double top, left, bottom, right;
};

// A base across the body's outline lies on its left or right side, one along
// it on the top or the bottom; the side is the nearer one to its first end.
Side BaseSide(const Point& a, const Point& z, const Box& r) {
  if (std::fabs(a.h - z.h) < std::fabs(a.v - z.v))
    return std::fabs(a.h - r.left) < std::fabs(a.h - r.right) ? kSideLeft : kSideRight;
  return std::fabs(a.v - r.top) < std::fabs(a.v - r.bottom) ? kSideTop : kSideBottom;
}

// The side a tip faces: the body's diagonals part the plane into four.
Side TipSide(const Point& t, const Box& r) {
  constexpr double kUnit = 1.0 / 65536;
  const double height = std::max(r.bottom - r.top, kUnit), width = std::max(r.right - r.left, kUnit);
  const Point c{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
  const double across = std::fabs(t.h - c.h);
  const double slope = across == 0 ? INFINITY : std::fabs(t.v - c.v) / across;
  if (height / width > slope) return t.h < c.h ? kSideLeft : kSideRight;
  return t.v < c.v ? kSideTop : kSideBottom;
}

}  // namespace

void TurnPointerToTip(std::vector<ShapePoint>& points, const FixedPoint& tip, const FixedRect& frame) {
  const size_t n = points.size();
  if (n <= 2 * kEndRecords) return;
  const double top = FixedToDouble(frame.top), left = FixedToDouble(frame.left);
  const double height = FixedToDouble(frame.bottom) - top, width = FixedToDouble(frame.right) - left;
  const auto onPage = [&](const ShapePoint& p) { return Point{top + height * p.v, left + width * p.h}; };
  const auto inFrame = [&](const Point& p) {
    return ShapePoint{height == 0 ? 0 : (p.v - top) / height, width == 0 ? 0 : (p.h - left) / width};
  };
  std::vector<ShapePoint> body(points.begin() + kEndRecords, points.end() - kEndRecords);
  const size_t m = body.size();
  Box r{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const ShapePoint& p : body) {
    const Point at = onPage(p);
    r = {std::min(r.top, at.v), std::min(r.left, at.h), std::max(r.bottom, at.v), std::max(r.right, at.h)};
  }
  Point a = onPage(points[2]), z = onPage(points[n - 3]);
  Side base = BaseSide(a, z, r);
  const Side facing = TipSide({FixedToDouble(tip.v), FixedToDouble(tip.h)}, r);
  // A side of the body is a quarter of its records, in whole segments.
  size_t side = m / 4;
  if (side % 4 != 0) side += 4 - side % 4;
  side %= m;
  // Once round the body at most: one of no extent may face no side.
  for (int turn = 0; turn < 4 && base != facing; ++turn) {
    std::rotate(body.begin(), body.end() - long(side), body.end());
    const Point f = onPage(body[1]), l = onPage(body[m - 2]);
    const Point mid{(f.v + l.v) / 2, (f.h + l.h) / 2};
    if (std::fabs(a.h - z.h) >= std::fabs(a.v - z.v)) {
      const double half = std::fabs(a.h - z.h) / 2;
      const double s = a.h <= z.h ? 1 : -1;
      a = {mid.v + s * half, mid.h};
      z = {mid.v - s * half, mid.h};
      base = std::fabs(a.h - r.left) < std::fabs(a.h - r.right) ? kSideLeft : kSideRight;
    } else {
      const double half = std::fabs(a.v - z.v) / 2;
      const double s = a.v >= z.v ? 1 : -1;
      a = {mid.v, mid.h + s * half};
      z = {mid.v, mid.h - s * half};
      base = std::fabs(a.v - r.top) < std::fabs(a.v - r.bottom) ? kSideTop : kSideBottom;
    }
    std::fill(points.begin() + 2, points.begin() + kEndRecords, inFrame(a));
    std::fill(points.end() - kEndRecords, points.end() - 2, inFrame(z));
  }
  std::copy(body.begin(), body.end(), points.begin() + kEndRecords);
}

}  // namespace lm::shapekit
