// The band drawers of the radial kind (wedges around the centre, a quarter
// turn at a time) and of the directional kind (strips across the axis,
// straight or slanted).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "drawing_context.h"
#include "gradient_bands.h"
#include "gradient_raster.h"
#include "gradient_state.h"
#include "sdk/sdk.h"

namespace lm::gradient {
namespace {

double D(Fixed f) { return FixedToDouble(f); }

// Band geometry is worked in doubles, so that points far outside the frame
// (bad input) cannot overflow 16.16; the port gets saturated 16.16 points.
struct DPoint {
  double v, h;
  DPoint operator+(const DPoint& o) const { return {v + o.v, h + o.h}; }
  lm::FixedPoint Fixed() const { return {DoubleToFixed(v), DoubleToFixed(h)}; }
};

int32_t DrawStepPolygonAt(int32_t step, std::initializer_list<DPoint> corners, const GradientSteps& steps) {
  FixedPoint points[5]{};
  int16_t count = 0;
  for (const DPoint& p : corners) points[count++] = p.Fixed();
  return DrawStepPolygon(step, points, count, steps);
}

int32_t WedgeIndex(int32_t s, int32_t j, int32_t q, int32_t o, int32_t k, int32_t n, uint32_t flags) {
  const int32_t pos = ((((s + q) % 4) * k + j + o) % (4 * k) + 4 * k) % (4 * k);
  if (flags & kGradientFullTurn) {
    const int32_t index = pos / 2;
    return (flags & kGradientCounterClockwise) ? n - index - 1 : index;
  }
  int32_t t = int32_t(int64_t(n) * pos / (2 * k));
  if (t >= n) t = 2 * n - t - 1;
  return ((t % n) + n) % n;
}

// Strips between parallel lines across a slanted axis: the line through the
// start runs from `a` to `b`; the bands move it by `shift` a step.
int32_t DrawSlanted(DPoint a, DPoint b, DPoint shift, const DPoint (&before)[2], const DPoint (&after)[2], DPoint total,
                    const GradientSteps& steps, bool reversed) {
  const int32_t n = steps.stepCount;
  auto colour = [&](int32_t i) { return reversed ? n - 1 - i : i; };
  if (const int32_t error = DrawStepPolygonAt(colour(0), {before[0], before[1], b, a, before[0]}, steps)) return error;
  const DPoint a2 = a + total, b2 = b + total;
  if (const int32_t error = DrawStepPolygonAt(colour(n - 1), {a2, b2, after[0], after[1], a2}, steps)) return error;
  for (int32_t i = 0; i < n; ++i) {
    const DPoint na = a + shift, nb = b + shift;
    if (const int32_t error = DrawStepPolygonAt(colour(i), {a, b, nb, na, a}, steps)) return error;
    a = na, b = nb;
    if (RedrawInterrupted()) return 0;
  }
  return 0;
}

// Axis at least as vertical as horizontal, start above end.
int32_t DrawSlantedBandsVertical(const FixedRect& area, const DPoint& start, const DPoint& end,
                                 const GradientSteps& steps, bool reversed) {
  const double dv = end.v - start.v, dh = end.h - start.h;
  double length = dh * dh / std::abs(dv) + std::abs(dv);
  if (length <= 1.0) length = 1.0;
  const double band = length / steps.stepCount, m = dh / dv;
  const double d1 = std::max(start.h, end.h) - D(area.left), d2 = D(area.right) - std::min(start.h, end.h);
  const DPoint left{start.v + d1 * m, start.h - d1}, right{start.v - d2 * m, start.h + d2};
  const DPoint before[2] = {{D(area.top), D(area.left)}, {D(area.top), D(area.right)}};
  const DPoint after[2] = {{D(area.bottom), D(area.right)}, {D(area.bottom), D(area.left)}};
  return DrawSlanted(left, right, {band, 0}, before, after, {length, 0}, steps, reversed);
}

// Axis more horizontal than vertical, start left of end.
int32_t DrawSlantedBandsHorizontal(bool fractionMode, const FixedRect& area, const DPoint& start, const DPoint& end,
                                   const GradientSteps& steps, bool reversed) {
  const double dv = end.v - start.v, dh = end.h - start.h;
  double length;
  if (fractionMode) {
    length = std::max(dv * dv / std::abs(dh) + std::abs(dh), 1.0);
  } else {
    length = D(area.right - area.left) + std::abs(D(area.bottom - area.top) * dv / dh);
  }
  const double band = length / steps.stepCount, m = dv / dh;
  const double d1 = std::max(start.v, end.v) - D(area.top), d2 = D(area.bottom) - std::min(start.v, end.v);
  const DPoint top{start.v - d1, start.h + d1 * m}, bottom{start.v + d2, start.h - d2 * m};
  const DPoint before[2] = {{D(area.bottom), D(area.left)}, {D(area.top), D(area.left)}};
  const DPoint after[2] = {{D(area.top), D(area.right)}, {D(area.bottom), D(area.right)}};
  // The line is handed bottom end first, so the regions close the same way round.
  return DrawSlanted(bottom, top, {0, band}, before, after, {0, length}, steps, reversed);
}

// Straight strips across a vertical (or horizontal) axis from `from` to `to`.
int32_t DrawStraightBands(const FixedRect& area, double from, double to, bool vertical, const GradientSteps& steps,
                          bool reversed) {
  const int32_t n = steps.stepCount;
  const double size = (to - from) / n;
  auto strip = [&](double a, double b) {
    return vertical ? FixedRect{DoubleToFixed(a), area.left, DoubleToFixed(b), area.right}
                    : FixedRect{area.top, DoubleToFixed(a), area.bottom, DoubleToFixed(b)};
  };
  const int32_t first = reversed ? n - 1 : 0, last = reversed ? 0 : n - 1;
  const double low = D(vertical ? area.top : area.left), high = D(vertical ? area.bottom : area.right);
  if (from > low) {
    if (const int32_t error = DrawStepRect(first, strip(low, from), steps)) return error;
  }
  double at = from;
  for (int32_t i = 0; i < n; ++i) {
    if (const int32_t error = DrawStepRect(reversed ? n - 1 - i : i, strip(at, at + size), steps)) return error;
    at += size;
    if (RedrawInterrupted()) return 0;
  }
  if (at < high) return DrawStepRect(last, strip(at, high), steps);
  return 0;
}

}  // namespace

int32_t DrawRadialBands(const GradientInk& ink, const FixedRect& area, const GradientSteps& steps) {
  const int32_t n = steps.stepCount, k = n / 2;
  if (k <= 0) return 0;
  const GradientInkHeader& h = ink.header;
  const double top = D(area.top), left = D(area.left), bottom = D(area.bottom), right = D(area.right);
  const double w = right - left, ht = bottom - top, s = std::max(w, ht);
  const double ox = w < ht ? (s - w) / 2 : 0, oy = ht < w ? (s - ht) / 2 : 0;
  const DPoint z{top - oy + D(h.startPoint.v) * s, left - ox + D(h.startPoint.h) * s};
  const DPoint e{top - oy + D(h.endPoint.v) * s, left - ox + D(h.endPoint.h) * s};
  const double r = std::max({std::abs(z.v - top), std::abs(right - z.h), std::abs(bottom - z.v), std::abs(z.h - left)});
  if (!(r > 0) || !std::isfinite(r)) return 0;
  const double dv = e.v - z.v, dh = e.h - z.h;
  DPoint p;
  if (dh == 0) {
    p = {dv < 0 ? z.v - r : z.v + r, z.h};
  } else if (dv == 0) {
    p = {z.v, dh < 0 ? z.h - r : z.h + r};
  } else if (std::abs(dh) >= std::abs(dv)) {
    p = {z.v + std::copysign(r * std::abs(dv / dh), dv), z.h + std::copysign(r, dh)};
  } else {
    p = {z.v + std::copysign(r, dv), z.h + std::copysign(r * std::abs(dh / dv), dh)};
  }
  auto turn = [&z](DPoint q) { return DPoint{z.v + (q.h - z.h), z.h - (q.v - z.v)}; };
  int32_t quarter = 0;
  while (p.v > z.v - r * (1 - 1e-12) && quarter < 4) p = turn(p), ++quarter;
  quarter %= 4;
  const double wedge = 2 * r / k;
  // Back to the square's left edge, counting the wedges passed.
  const int32_t back = int32_t(std::ceil((p.h - (z.h - r)) / wedge - 1e-9));
  p.h -= back * wedge;
  int32_t o = -back;
  while (o < 0) o += 4 * k;
  for (int32_t j = 0; j <= k; ++j) {
    DPoint a = p, b{p.v, p.h + wedge};
    for (int32_t q = 0; q < 4; ++q) {
      const int32_t index = WedgeIndex(q, j, quarter, o, k, n, h.flags);
      if (const int32_t error = DrawStepPolygonAt(index, {z, a, b, z}, steps)) return error;
      a = turn(a), b = turn(b);
    }
    p.h += wedge;
    if (RedrawInterrupted()) return 0;
  }
  return 0;
}

void DirectionalAxis(const FixedPoint& d, Fixed height, Fixed width, FixedPoint& start, FixedPoint& end) {
  start = end = {0, 0};
  if (d.h == 0x8000) {
    start.v = d.v < 0x8000 ? height - kFixedOne : 0;
    end.v = d.v < 0x8000 ? 0 : height - kFixedOne;
    return;
  }
  if (d.v == 0x8000) {
    start.h = d.h < 0x8000 ? width - kFixedOne : 0;
    end.h = d.h < 0x8000 ? 0 : width - kFixedOne;
    return;
  }
  const double a = D(d.h) - 0.5, b = D(d.v) - 0.5, t = b / a, hd = D(height);
  const double s = hd + std::abs(hd * a / b), k = t + 1 / t;
  const Fixed x = DoubleToFixed(std::abs(s / k)), y = DoubleToFixed(s * t / k);
  if (a > 0)
    start.h = 0, end.h = x;
  else
    start.h = x, end.h = 0;
  if (b > 0)
    start.v = 0, end.v = y;
  else
    start.v = height - kFixedOne, end.v = height - kFixedOne - y;
}

int32_t DrawDirectionalBands(const GradientInk& ink, const FixedRect& area, const GradientSteps& steps,
                             const FixedRect& frame) {
  const GradientInkHeader& h = ink.header;
  const Fixed height = frame.bottom - frame.top, width = frame.right - frame.left;
  const DrawState* state = CurrentDrawState();
  const bool fractionMode = (h.flags & kGradientEditorPoints) != 0 && !(state != nullptr && state->mode == -999);
  DPoint from, to;
  if (fractionMode) {
    from = {D(h.startPoint.v) * D(height), D(h.startPoint.h) * D(width)};
    to = {D(h.endPoint.v) * D(height), D(h.endPoint.h) * D(width)};
  } else {
    FixedPoint start, end;
    DirectionalAxis(h.endPoint, height, width, start, end);
    from = {D(start.v), D(start.h)}, to = {D(end.v), D(end.h)};
  }
  from = from + DPoint{D(frame.top), D(frame.left)}, to = to + DPoint{D(frame.top), D(frame.left)};
  const double dv = to.v - from.v, dh = to.h - from.h;
  if (dv == 0 && dh == 0) return DrawStepRect(0, area, steps);
  if (dh == 0 || dv == 0) {
    const bool vertical = dh == 0;
    const double a = vertical ? from.v : from.h, b = vertical ? to.v : to.h;
    return a > b ? DrawStraightBands(area, b, a, vertical, steps, true)
                 : DrawStraightBands(area, a, b, vertical, steps, false);
  }
  if (std::abs(dh) > std::abs(dv)) {
    return dh < 0 ? DrawSlantedBandsHorizontal(fractionMode, area, to, from, steps, true)
                  : DrawSlantedBandsHorizontal(fractionMode, area, from, to, steps, false);
  }
  return dv < 0 ? DrawSlantedBandsVertical(area, to, from, steps, true)
                : DrawSlantedBandsVertical(area, from, to, steps, false);
}

}  // namespace lm::gradient
