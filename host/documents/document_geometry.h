// Rectangle, point and matrix helpers of the object geometry.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/matrix.h"

namespace lm::host {

inline FixedRect UnionRect(const FixedRect& a, const FixedRect& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

inline FixedRect PointsBox(const std::vector<FixedPoint>& points) {
  FixedRect box{points.front().v, points.front().h, points.front().v, points.front().h};
  for (const FixedPoint& p : points) box = UnionRect(box, FixedRect{p.v, p.h, p.v, p.h});
  return box;
}

// a then b, in the row-vector form of sdk/matrix.h.
inline Matrix Concat(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.m[r * 3 + k] * b.m[k * 3 + c];
      out.m[r * 3 + c] = sum;
    }
  }
  return out;
}

inline FixedPoint Apply(const Matrix& m, const FixedPoint& p) {
  const double x = FixedToDouble(p.h), y = FixedToDouble(p.v);
  return {DoubleToFixed(x * m.m[1] + y * m.m[4] + m.m[7]), DoubleToFixed(x * m.m[0] + y * m.m[3] + m.m[6])};
}

inline Matrix Translation(double h, double v) { return {{1, 0, 0, 0, 1, 0, h, v, 1}}; }

// About (h, v): scale by (sh, sv).
inline Matrix ScalingAbout(double sh, double sv, double h, double v) {
  return Concat(Concat(Translation(-h, -v), Matrix{{sh, 0, 0, 0, sv, 0, 0, 0, 1}}), Translation(h, v));
}

// Counter-clockwise on screen (the vertical axis points down) about (h, v).
inline Matrix RotationAbout(double degrees, double h, double v) {
  const double r = degrees * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
  // x' = x·c + y·s, y' = -x·s + y·c
  return Concat(Concat(Translation(-h, -v), Matrix{{c, -s, 0, s, c, 0, 0, 0, 1}}), Translation(h, v));
}

inline FixedRect TransformedBox(const FixedRect& r, const std::optional<Matrix>& m) {
  if (!m) return r;
  const std::vector<FixedPoint> corners = {Apply(*m, {r.top, r.left}), Apply(*m, {r.top, r.right}),
                                           Apply(*m, {r.bottom, r.left}), Apply(*m, {r.bottom, r.right})};
  return PointsBox(corners);
}

inline FixedRect ApplyToRect(const Matrix& m, const FixedRect& r) {
  const FixedPoint a = Apply(m, {r.top, r.left}), b = Apply(m, {r.bottom, r.right});
  return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

}  // namespace lm::host
