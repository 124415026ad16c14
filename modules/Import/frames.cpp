#include "frames.h"

#include <cmath>
#include <utility>

#include "shell/module_globals.h"

namespace lm::import::gdp {
namespace {

// -1 for a negative value, +1 for zero or a positive one.
double SignOf(double value) { return value < 0 ? -1.0 : 1.0; }

}  // namespace

void CParallelogram::Set(const DPoint& p, const DPoint& q, const DPoint& r, const AxisRecord& axes) {
  DPoint a = r - p;  // the first edge
  DPoint b = q - r;  // the second edge
  const DPoint v = p - r;
  const DPoint u(axes.xDirection, 0.0);
  rotationSine = axes.yDirection * Cross(a, u) / (Length(u) * Length(a));
  rotationCosine = Dot(a, u) / (Length(u) * Length(a));
  cornerSine = axes.yDirection * Cross(v, b) / (Length(b) * Length(v));
  cornerCosine = Dot(v, b) / (Length(b) * Length(v));
  pointP = p;
  pointQ = q;
  pointR = r;
  const double shear = ShearFactor();

  // Turn both edges back by the rotation. Within the band around plus or
  // minus 90 degrees they turn the other way, which mirrors the frame.
  const double sin = rotationSine, cos = rotationCosine;
  const bool nearUpright = std::fabs(std::fabs(sin) - 1.0) < 0.05;
  auto turn = [&](const DPoint& x) {
    return nearUpright ? DPoint(x.x * cos - sin * x.y, x.x * sin + cos * x.y)
                       : DPoint(x.x * cos + sin * x.y, -x.x * sin + cos * x.y);
  };
  a = turn(a);
  b = turn(b);
  flipX = SignOf(a.x) != axes.xDirection ? 1 : 0;
  if (shear != 0) b = DPoint(b.x * cornerSine - cornerCosine * b.y, b.x * cornerCosine + cornerSine * b.y);
  flipY = SignOf(b.y) != axes.yDirection ? 1 : 0;

  double width = Length(a);
  double height = Length(b) * (shear != 0 ? std::fabs(cornerSine) : 1.0);
  if (flipX) width = -width;
  if (flipY) height = -height;
  left = 0.0;
  top = 0.0;
  right = width;
  bottom = height;
}

double CParallelogram::ShearFactor() const {
  if (cornerSine == 1.0 || cornerCosine == 0.0) return 0.0;
  if (std::fabs(cornerSine) <= 0.01 || std::fabs(cornerCosine) <= 0.01) return 0.0;
  return cornerCosine / cornerSine;
}

void COval::SetOval(const DPoint& centre, const DPoint& axisEnd1, const DPoint& axisEnd2, const AxisRecord& axes) {
  const DPoint t = (axisEnd1 - centre) + axisEnd2;
  Set(centre, t, axisEnd1, axes);
  top = -bottom;
  left = -right;
}

DRect COval::ArcBounds(const DAngle& start, const DAngle& sweep) const {
  DRect rect = *this;
  if (rect.right < rect.left) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  FixedRect fixed{};
  rect.ToFixed(fixed);
  Host().GetArcBounds(start.WholeDegrees(), sweep.WholeDegrees(), &fixed, 1);
  return DRect(fixed);
}

DRect COval::ArcGeometry(DRect& out, const DPoint& s, const DPoint& e, DAngle& start, DAngle& sweep,
                         const AxisRecord& axes) const {
  const double xd = axes.xDirection, yd = axes.yDirection;
  const double rx = std::fabs((right - left) / 2.0), ry = std::fabs((bottom - top) / 2.0);
  const double lo = std::min(rx, ry), hi = std::max(rx, ry);
  DPoint sv = s, ev = e;
  if (lo != hi) {
    sv = DPoint(s.x * lo, s.y * hi);
    ev = DPoint(e.x * lo, e.y * hi);
  }
  sv.x *= xd;
  ev.x *= xd;
  const double norm = Length(sv) * Length(ev);
  sweep.FromSinCos(yd * Cross(ev, sv) / norm, Dot(ev, sv) / norm);

  // When the arc runs against the frame's own turn, it goes the other way
  // round.
  const double z1 = Cross(DPoint(e.x * xd, e.y * yd), DPoint(s.x * xd, s.y * yd));
  const double z2 = Cross(pointR - pointP, pointQ - pointR);
  if (SignOf(z1) != SignOf(z2)) {
    if (sweep.Get() > 0) {
      sweep.Subtract(kTwoPi);
    } else if (sweep.Get() < 0) {
      sweep.Add(kTwoPi);
    }
  }

  const DPoint s2(sv.x * rotationCosine + sv.y * rotationSine, -sv.x * rotationSine + sv.y * rotationCosine);
  const DPoint w(0.0, yd);
  const double startNorm = Length(s2) * Length(w);
  start.FromSinCos(yd * Cross(s2, w) / startNorm, Dot(s2, w) / startNorm);
  if (sweep.Get() == 0.0) sweep.Set(kFullTurnLess);
  out = ArcBounds(start, sweep);
  return out;
}

DRect COval::EllipseGeometry(DRect& out, const DPoint& s, const DPoint& e, DAngle& start, DAngle& sweep,
                             const AxisRecord& axes) const {
  const double xd = axes.xDirection, yd = axes.yDirection;
  const DPoint sv(s.x * xd, s.y * yd), ev(e.x * xd, e.y * yd);
  const double norm = Length(sv) * Length(ev);
  sweep.FromSinCos(yd * Cross(ev, sv) / norm, Dot(ev, sv) / norm);
  sweep.Set(sweep.Get() * SignOf(yd));
  const DPoint y(0.0, 1.0);
  const double startNorm = Length(sv) * Length(y);
  start.FromSinCos(yd * Cross(sv, y) / startNorm, Dot(sv, y) / startNorm);
  start.Set(start.Get() * SignOf(yd));
  if (sweep.Get() == 0.0) {
    sweep.Set(kFullTurnLess);
  } else {
    const double z = Cross(sv, ev);
    const double w = Cross(DPoint(xd, 0.0), DPoint(0.0, yd));
    if (z == 0.0) {
      sweep.Set(sweep.Get() * -SignOf(w));
    } else if (SignOf(z) != SignOf(w)) {
      if (sweep.Get() > 0) {
        sweep.Subtract(kTwoPi);
      } else {
        sweep.Add(kTwoPi);
      }
    }
  }
  out = ArcBounds(start, sweep);
  return out;
}

}  // namespace lm::import::gdp
