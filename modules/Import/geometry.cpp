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

FixedPoint ToFixedPoint(const DPoint& point) {
  FixedPoint out{};
  point.ToFixed(out);
  return out;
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
