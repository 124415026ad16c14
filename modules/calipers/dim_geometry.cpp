#include "dim_geometry.h"

#include <algorithm>
#include <cmath>

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

constexpr double kDegreesPerRadian = 57.2957795131;
constexpr Fixed kFixed360 = 360 << 16;
// 57.2958 in 16.16: the turning of boxes divides by it.
constexpr Fixed kFixedDegreesPerRadian = 3754936;

Fixed Half(Fixed value) { return Host().FixedDiv(value, 2 << 16); }

}  // namespace

Fixed NormalizeAngle(Fixed degrees) {
  if (degrees < 0) return degrees + kFixed360;
  if (degrees >= kFixed360) return degrees - kFixed360;
  return degrees;
}

int16_t RoundCoordinate(Fixed value) {
  const int32_t whole = value >> 16;
  return int16_t((value & 0x8000) != 0 && value < 0x7FFE0000 ? whole + 1 : whole);
}

FixedPoint PointToFixedPoint(uint32_t point) {
  return {IntToFixed(int16_t(point & 0xFFFF)), IntToFixed(int16_t(point >> 16))};
}

uint32_t FixedPointToPoint(Fixed v, Fixed h) {
  return uint32_t(uint16_t(RoundCoordinate(v))) | uint32_t(uint16_t(RoundCoordinate(h))) << 16;
}

FixedRect RectToFixedRect(const Rect16& rect) {
  return {IntToFixed(rect.top), IntToFixed(rect.left), IntToFixed(rect.bottom), IntToFixed(rect.right)};
}

Rect16 FixedRectToRect(const FixedRect& rect) {
  return {RoundCoordinate(rect.top), RoundCoordinate(rect.left), RoundCoordinate(rect.bottom),
          RoundCoordinate(rect.right)};
}

Fixed DimPointDistance(const FixedPoint& p, const FixedPoint& q) {
  if (p.h == q.h) return std::abs(p.v - q.v);
  if (p.v == q.v) return std::abs(p.h - q.h);
  const double dv = FixedToDouble(p.v) - FixedToDouble(q.v), dh = FixedToDouble(p.h) - FixedToDouble(q.h);
  return DoubleToFixed(std::sqrt(dv * dv + dh * dh));
}

Fixed PointAngle(const FixedPoint& p, const FixedPoint& c) {
  const int64_t dh = int64_t(p.h) - c.h, dv = int64_t(p.v) - c.v;
  if (dh == 0) return p.v > c.v ? IntToFixed(90) : p.v < c.v ? IntToFixed(270) : 0;
  const Fixed t = DoubleToFixed(std::atan(std::fabs(double(dv)) / std::fabs(double(dh))) * kDegreesPerRadian);
  if (dh < 0) return dv >= 0 ? IntToFixed(180) - t : IntToFixed(180) + t;
  return dv < 0 ? kFixed360 - t : t;
}

void RotatePointAbout(FixedPoint& p, const FixedPoint& c, Fixed delta, int16_t direction) {
  const Fixed angle = NormalizeAngle(PointAngle(p, c) + (direction == 1 ? delta : -delta));
  const double d = FixedToDouble(DimPointDistance(p, c));
  const double radians = FixedToDouble(angle) / kDegreesPerRadian;
  p.h = DoubleToFixed(FixedToDouble(c.h) + d * std::cos(radians));
  p.v = DoubleToFixed(FixedToDouble(c.v) + d * std::sin(radians));
}

FixedPoint PointAtDistance(const FixedPoint& c, Fixed length, Fixed direction) {
  FixedPoint p{c.v, c.h + length};
  RotatePointAbout(p, c, direction, 1);
  return p;
}

void SnapToEighthTurn(FixedPoint& p, const FixedPoint& c) {
  const Fixed a = PointAngle(p, c);
  const int32_t n = (int32_t(FixedToDouble(a) / 22.5) + 1) / 2;
  const Fixed turn = IntToFixed(45 * n) - a;
  RotatePointAbout(p, c, turn < 0 ? -turn : turn, turn < 0 ? -1 : 1);
}

FixedRect RectFromCorners(const FixedPoint& a, const FixedPoint& b) {
  return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

FixedPoint RectCentre(const FixedRect& rect) {
  return {rect.top + Half(rect.bottom - rect.top), rect.left + Half(rect.right - rect.left)};
}

void RotatedRectBounds(FixedRect& rect, Fixed degrees) {
  const Fixed radians = Host().FixedDiv(degrees, kFixedDegreesPerRadian);
  const Fract c = Host().FractCos(radians), s = Host().FractSin(radians);
  if (c == kFractOne && s == 0) return;
  const FixedPoint m = RectCentre(rect);
  const FixedPoint corners[4] = {
      {rect.top, rect.left}, {rect.top, rect.right}, {rect.bottom, rect.right}, {rect.bottom, rect.left}};
  FixedRect out{};
  for (int i = 0; i < 4; ++i) {
    const Fixed v = corners[i].v - m.v, h = corners[i].h - m.h;
    const FixedPoint turned{m.v + Host().FractMul(c, v) + Host().FractMul(s, h),
                            m.h + Host().FractMul(c, h) - Host().FractMul(s, v)};
    if (i == 0) out = {turned.v, turned.h, turned.v, turned.h};
    out = {std::min(out.top, turned.v), std::min(out.left, turned.h), std::max(out.bottom, turned.v),
           std::max(out.right, turned.h)};
  }
  rect = out;
}

void RectCornerPoints(const FixedRect& rect, Fixed degrees, FixedPoint corners[5]) {
  corners[0] = {rect.top, rect.left};
  corners[1] = {rect.top, rect.right};
  corners[2] = {rect.bottom, rect.right};
  corners[3] = {rect.bottom, rect.left};
  corners[4] = corners[0];
  if (degrees == 0) return;
  const FixedPoint centre = RectCentre(rect);
  for (int i = 0; i < 5; ++i) RotatePointAbout(corners[i], centre, degrees, 1);
}

void DimBounds::Add(const FixedPoint& point) {
  if (empty) {
    rect = {point.v, point.h, point.v, point.h};
    empty = false;
    return;
  }
  rect = {std::min(rect.top, point.v), std::min(rect.left, point.h), std::max(rect.bottom, point.v),
          std::max(rect.right, point.h)};
}

void DimBounds::Add(const DimBounds& other) {
  if (other.empty) return;
  Add(FixedPoint{other.rect.top, other.rect.left});
  Add(FixedPoint{other.rect.bottom, other.rect.right});
}

}  // namespace lm::calipers
