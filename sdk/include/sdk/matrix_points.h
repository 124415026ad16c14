// Points and rectangles through a transformation matrix (sdk/matrix.h): the
// drawn place of an object's own points, and back.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/matrix.h"

namespace lm {

inline FixedPoint TransformFixedPoint(const FixedPoint& p, const Matrix& matrix) {
  const double x = FixedToDouble(p.h), y = FixedToDouble(p.v);
  const double* m = matrix.m;
  return FixedPoint{DoubleToFixed(x * m[1] + y * m[4] + m[7]), DoubleToFixed(x * m[0] + y * m[3] + m[6])};
}

// Through the inverse; the point itself when the matrix cannot be inverted.
inline FixedPoint UntransformFixedPoint(const FixedPoint& p, const Matrix& matrix) {
  Matrix inverse{};
  return InvertAffineMatrix(matrix, inverse) ? TransformFixedPoint(p, inverse) : p;
}

inline void TransformPointList(FixedPoint* points, int32_t count, const Matrix& matrix) {
  for (int32_t i = 0; i < count; ++i) points[i] = TransformFixedPoint(points[i], matrix);
}

// Through the inverse; the points stay when the matrix cannot be inverted.
inline void UntransformPointList(FixedPoint* points, int32_t count, const Matrix& matrix) {
  Matrix inverse{};
  if (InvertAffineMatrix(matrix, inverse)) TransformPointList(points, count, inverse);
}

// The smallest rectangle holding the points; empty for none.
inline FixedRect PointListBounds(const FixedPoint* points, int32_t count) {
  if (count <= 0) return {};
  FixedRect r{points[0].v, points[0].h, points[0].v, points[0].h};
  for (int32_t i = 1; i < count; ++i) {
    r.top = std::min(r.top, points[i].v);
    r.left = std::min(r.left, points[i].h);
    r.bottom = std::max(r.bottom, points[i].v);
    r.right = std::max(r.right, points[i].h);
  }
  return r;
}

// The bounds of the rectangle's four corners mapped through the inverse of
// the matrix; the rectangle itself when the matrix cannot be inverted.
inline FixedRect InverseTransformedRectBounds(const FixedRect& rect, const Matrix& matrix) {
  FixedPoint corners[4] = {
      {rect.top, rect.left}, {rect.top, rect.right}, {rect.bottom, rect.right}, {rect.bottom, rect.left}};
  Matrix inverse{};
  if (!InvertAffineMatrix(matrix, inverse)) return rect;
  TransformPointList(corners, 4, inverse);
  return PointListBounds(corners, 4);
}

}  // namespace lm
