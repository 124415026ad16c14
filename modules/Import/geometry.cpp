#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lm::import {

Fixed TruncToFixed(double value) {
  const double scaled = std::trunc(value * 65536.0);
  if (std::isnan(scaled)) return 0;
  if (scaled >= double(std::numeric_limits<Fixed>::max())) return std::numeric_limits<Fixed>::max();
  if (scaled <= double(std::numeric_limits<Fixed>::min())) return std::numeric_limits<Fixed>::min();
  return Fixed(scaled);
}

DPoint::DPoint(const FixedPoint& point) : x(point.h / 65536.0), y(point.v / 65536.0) {}

void DPoint::ToFixed(FixedPoint& out) const {
  out.v = TruncToFixed(y);
  out.h = TruncToFixed(x);
}

double Length(const DPoint& a) { return std::sqrt(a.x * a.x + a.y * a.y); }

DRect::DRect(const FixedRect& rect) {
  left = rect.left / 65536.0;
  top = rect.top / 65536.0;
  right = rect.right / 65536.0;
  bottom = rect.bottom / 65536.0;
}

void DRect::ToFixed(FixedRect& out) const {
  out.top = TruncToFixed(top);
  out.left = TruncToFixed(left);
  out.bottom = TruncToFixed(bottom);
  out.right = TruncToFixed(right);
}

DRect Normalised(DRect r) {
  if (!(r.right >= r.left)) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

bool WithinDrawing(const DPoint& point) {
  return std::fabs(point.x) <= kDrawingLimit && std::fabs(point.y) <= kDrawingLimit;
}

bool WithinDrawing(const DRect& rect) {
  DrawingBox box;
  box.Add(DPoint(rect.left, rect.top));
  box.Add(DPoint(rect.right, rect.bottom));
  return box.Within();
}

void DrawingBox::Add(const DPoint& point) {
  if (!WithinDrawing(point)) finite_ = false;
  if (!finite_) return;
  if (empty_) {
    box_.left = box_.right = point.x;
    box_.top = box_.bottom = point.y;
    empty_ = false;
    return;
  }
  box_.left = std::min(box_.left, point.x);
  box_.right = std::max(box_.right, point.x);
  box_.top = std::min(box_.top, point.y);
  box_.bottom = std::max(box_.bottom, point.y);
}

bool DrawingBox::Within() const {
  return finite_ && (empty_ || (box_.right - box_.left <= kLargestSide && box_.bottom - box_.top <= kLargestSide));
}

FixedPoint ToFixedPoint(const DPoint& point) {
  FixedPoint out{};
  point.ToFixed(out);
  return out;
}

int32_t DAngle::WholeDegrees() const {
  constexpr double kLargest = 1e6;
  const double degrees = RadiansToDegrees();
  if (!std::isfinite(degrees)) return 0;
  return int32_t(std::trunc(std::clamp(degrees, -kLargest, kLargest)));
}

double DAngle::FromSinCos(double sine, double cosine) {
  double angle;
  if (sine == 0.0 && cosine == 1.0) {
    angle = 0.0;
  } else if (sine == 0.0 && cosine == -1.0) {
    angle = kPi;
  } else if (sine == 1.0) {
    angle = kHalfPi;
  } else if (sine == -1.0) {
    angle = -kHalfPi;
  } else {
    // A sine a rounding step beyond 1 is taken as 1.
    angle = std::asin(std::clamp(sine, -1.0, 1.0));
    if (sine > 0 && cosine < 0) {
      angle = kPi - angle;
    } else if (sine < 0 && cosine < 0) {
      angle = -kPi - angle;
    }
  }
  value_ = angle;
  return angle;
}

}  // namespace lm::import
