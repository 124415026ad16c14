// The fixed-point geometry every dimension tool shares: angles in 16.16
// degrees (0 along growing h, 90 straight down), short points and
// rectangles and their rounding, distances, turning points and boxes.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::calipers {

// One correction into 0 .. 360: below 0 adds 360, 360 or more takes it off.
Fixed NormalizeAngle(Fixed degrees);

// A 16.16 coordinate as a short one: halves go up, never from 32766.0 on.
int16_t RoundCoordinate(Fixed value);
// Short points pack the vertical coordinate in the low half.
FixedPoint PointToFixedPoint(uint32_t point);
uint32_t FixedPointToPoint(Fixed v, Fixed h);
FixedRect RectToFixedRect(const Rect16& rect);
Rect16 FixedRectToRect(const FixedRect& rect);

Fixed DimPointDistance(const FixedPoint& p, const FixedPoint& q);
// The direction in which p lies seen from c; 0 for the same point.
Fixed PointAngle(const FixedPoint& p, const FixedPoint& c);
// Turns p about c by delta degrees (direction 1 adds, any other takes off).
void RotatePointAbout(FixedPoint& p, const FixedPoint& c, Fixed delta, int16_t direction);
// The point `length` from c in the given direction.
FixedPoint PointAtDistance(const FixedPoint& c, Fixed length, Fixed direction);
// Turns p about c onto the nearest multiple of 45 degrees.
void SnapToEighthTurn(FixedPoint& p, const FixedPoint& c);

FixedRect RectFromCorners(const FixedPoint& a, const FixedPoint& b);
FixedPoint RectCentre(const FixedRect& rect);
// The bounding box of the rectangle turned about its centre.
void RotatedRectBounds(FixedRect& rect, Fixed degrees);
// Top-left, top-right, bottom-right, bottom-left and top-left again, each
// turned about the centre when the angle is not 0.
void RectCornerPoints(const FixedRect& rect, Fixed degrees, FixedPoint corners[5]);
// The rectangle the drawn pieces cover, empty until the first point: a flag
// marks it, so that a real rectangle at the origin is kept.
struct DimBounds {
  FixedRect rect{};
  bool empty = true;
  void Add(const FixedPoint& point);
  void Add(const DimBounds& other);
};

}  // namespace lm::calipers
