// Shape recognition: finds rectangles, circles and ellipses among the
// one-subpath outlines the host draws, with fixed absolute tolerances in page
// pixels, so the writer can use SVG's own elements for them.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/matrix.h"

namespace lm::vectorweb {

using Point = lm::DoublePoint;  // h is x, v is y (y grows downwards)

inline constexpr double kSameCoordinate = 0.0001;
inline constexpr double kSameLength = 0.1;
inline constexpr double kSameRadius = 0.001;
// Handle length of a quarter ellipse relative to its radius; the second is
// the constant the host's own ovals are drawn with, 4/3 (sqrt 2 - 1).
inline constexpr double kQuarterHandle = 0.54854;
inline constexpr double kHostQuarterHandle = 0.5522847498;

double Distance(const Point& a, const Point& b);
// Degrees in [0, 360), y downwards.
double PointDirection(const Point& from, const Point& to);
bool IsIdentityMatrix(const lm::Matrix& m);
// Every Bezier segment (four points each) is a straight line.
bool CurvesAreStraight(const Point* points, int32_t count);
bool IsRectangleCorners(const Point& a, const Point& b, const Point& c, const Point& d);
bool IsRectangleOutline(const Point* points, int32_t count);
bool IsEllipsePath(const Point* points, int32_t count);

struct RectShape {
  double x0, y0, x1, y1;  // axis-parallel: the bounds; else the rectangle in its own frame
  double angle;           // rotation in degrees about (x0, y0)
};
RectShape RectangleParameters(const Point* points);

struct EllipseShape {
  Point centre;
  double rx, ry;
  double angle;
};
EllipseShape EllipseParameters(const Point* points);

}  // namespace lm::vectorweb
