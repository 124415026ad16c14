#include "dim_line_geometry.h"

#include <cmath>

#include "dim_geometry.h"
#include "dim_settings.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

// The box is shrunk by 1/32 point on every side before it cuts a line.
constexpr Fixed kTextBoxInset = 0x800;
constexpr Fixed kHalf = 0x8000;
constexpr uint16_t kTextAbove = 4;
constexpr uint16_t kTextBelow = 5;

Fixed Mul(Fixed a, Fixed b) { return Host().FixedMul(a, b); }
Fixed Div(Fixed a, Fixed b) { return Host().FixedDiv(a, b); }
// Sums with an intercept in double precision on the raw values, truncated.
Fixed Sum(Fixed a, Fixed b) { return Fixed(std::trunc(double(a) + double(b))); }
Fixed Difference(Fixed a, Fixed b) { return Fixed(std::trunc(double(a) - double(b))); }

bool Between(Fixed t, Fixed a, Fixed b) {
  return (int64_t(t) >= int64_t(a) - kHalf && int64_t(t) <= int64_t(b) + kHalf) ||
         (int64_t(t) >= int64_t(b) - kHalf && int64_t(t) <= int64_t(a) + kHalf);
}

// Whether the point lies in the box turned by `angle` about its centre.
bool InTurnedBox(FixedPoint p, const FixedRect& box, Fixed angle) {
  if (angle != 0) RotatePointAbout(p, RectCentre(box), angle, -1);
  return PointInRectInclusive(p, box);
}

}  // namespace

Fixed LineSlope(const FixedPoint& p, const FixedPoint& q) {
  if (p.v == q.v) return 0;
  if (p.h == q.h) return kVerticalSlope;
  return Div(p.v - q.v, p.h - q.h);
}

Fixed LineIntercept(const FixedPoint& p, const FixedPoint& q) {
  const Fixed slope = LineSlope(p, q);
  if (slope == 0) return p.v;
  if (slope == kVerticalSlope) return 0;
  const double b = FixedToDouble(p.v) - FixedToDouble(p.h) * FixedToDouble(slope);
  if (b >= 65536.0) return kInterceptTooHigh;
  if (b <= -65536.0) return kInterceptTooLow;
  return DoubleToFixed(b);
}

bool IntersectLines(const FixedPoint& p, const FixedPoint& q, const FixedPoint& r, const FixedPoint& s,
                    FixedPoint& out) {
  auto line = [](const FixedPoint& a, const FixedPoint& b, Fixed& m, Fixed& intercept) {
    m = LineSlope(a, b);
    intercept = LineIntercept(a, b);
    // An intercept out of range is as good as a vertical line.
    if (intercept == kInterceptTooHigh || intercept == kInterceptTooLow) m = kVerticalSlope;
  };
  Fixed m1 = 0, b1 = 0, m2 = 0, b2 = 0;
  line(p, q, m1, b1);
  line(r, s, m2, b2);
  if (m1 == m2) return false;
  if (m1 == kVerticalSlope) {
    out.h = p.h;
    out.v = Sum(Mul(m2, out.h), b2);
  } else if (m2 == kVerticalSlope) {
    out.h = r.h;
    out.v = Sum(Mul(m1, out.h), b1);
  } else if (m1 == 0) {
    out.v = p.v;
    out.h = Div(Difference(out.v, b2), m2);
  } else if (m2 == 0) {
    out.v = r.v;
    out.h = Div(Difference(out.v, b1), m1);
  } else {
    out.h = Div(Difference(b2, b1), m1 - m2);
    out.v = Sum(Mul(m1, out.h), b1);
  }
  return true;
}

bool IntersectSegments(const FixedPoint& p, const FixedPoint& q, const FixedPoint& r, const FixedPoint& s,
                       FixedPoint& out) {
  if (!IntersectLines(p, q, r, s, out)) return false;
  if (out == p || out == q || out == r || out == s) return false;
  return PointInSegmentBox(p, q, out) && PointInSegmentBox(r, s, out);
}

bool PointInSegmentBox(const FixedPoint& p, const FixedPoint& q, const FixedPoint& t) {
  if (t == p || t == q) return true;
  return Between(t.v, p.v, q.v) && Between(t.h, p.h, q.h);
}

int16_t WhichEndpoint(const FixedPoint& first, const FixedPoint& second, const FixedPoint& p) {
  if (p == first) return 2;
  if (p == second) return 1;
  return 0;
}

bool PointInRectInclusive(const FixedPoint& p, const FixedRect& rect) {
  return p.v >= rect.top && p.v <= rect.bottom && p.h >= rect.left && p.h <= rect.right;
}

int16_t ClipLineAtTextBox(const FixedPoint& p1, const FixedPoint& p2, const FixedRect* textBox, Fixed angle,
                          LinePieces& out) {
  const uint16_t display = Working().workingFormat.textDisplay;
  if (textBox == nullptr || display == kTextAbove || display == kTextBelow) return 0;
  out = {p1, p2, p1, p2};
  if (p1 == p2) return -1;
  const FixedRect box{textBox->top + kTextBoxInset, textBox->left + kTextBoxInset, textBox->bottom - kTextBoxInset,
                      textBox->right - kTextBoxInset};
  FixedPoint corners[5];
  RectCornerPoints(box, angle, corners);
  // Ends inside a turned box are found in the box's own frame, so that a
  // turned box cuts lines as an upright one does.
  const bool firstInside = InTurnedBox(p1, box, angle), secondInside = InTurnedBox(p2, box, angle);
  if (firstInside && secondInside) return -1;
  FixedPoint crossings[2];
  int16_t count = 0;
  for (int side = 0; side < 4 && count < 2; ++side) {
    FixedPoint cross{};
    if (IntersectSegments(corners[side], corners[side + 1], p1, p2, cross)) crossings[count++] = cross;
  }
  if (count == 1) {
    (firstInside ? out.a : out.b) = crossings[0];
  } else if (count == 2) {
    const bool firstNearer = DimPointDistance(crossings[0], p1) < DimPointDistance(crossings[1], p1);
    out.b = firstNearer ? crossings[0] : crossings[1];
    out.c = firstNearer ? crossings[1] : crossings[0];
  }
  return count;
}

}  // namespace lm::calipers
