// The band dispatcher and the band drawers of the box kinds: nested
// rectangles or ovals from the frame toward the inner rectangle the points
// give, and nested copies of the outline (as its convex hull) for the shape
// kind.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing_context.h"
#include "gradient_bands.h"
#include "gradient_raster.h"
#include "outline_clip.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr double kRootTwo = 1.4142135623730951;

double ToDouble(Fixed f) { return FixedToDouble(f); }

// Grows [a, b] about its centre by √2.
void GrowByRootTwo(Fixed& a, Fixed& b) {
  const Fixed d = Host().FixedMul(b - a, DoubleToFixed(kRootTwo));
  const int64_t sum = int64_t(a) + b;
  a = Fixed((sum - d) / 2), b = Fixed((sum + d) / 2);
}

// The convex hull of the points (Andrew's monotone chain), as indices into them.
std::vector<size_t> ConvexHull(const std::vector<FixedPoint>& points) {
  std::vector<size_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return points[a].h != points[b].h ? points[a].h < points[b].h : points[a].v > points[b].v;
  });
  auto cross = [&](size_t o, size_t a, size_t b) {
    const double ah = ToDouble(points[a].h) - ToDouble(points[o].h), av = ToDouble(points[a].v) - ToDouble(points[o].v);
    const double bh = ToDouble(points[b].h) - ToDouble(points[o].h), bv = ToDouble(points[b].v) - ToDouble(points[o].v);
    return ah * bv - av * bh;
  };
  if (order.size() < 3) return order;
  std::vector<size_t> hull;
  auto chain = [&](auto begin, auto end) {
    const size_t base = hull.size();
    for (auto it = begin; it != end; ++it) {
      while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), *it) >= 0) hull.pop_back();
      hull.push_back(*it);
    }
    hull.pop_back();
  };
  chain(order.begin(), order.end());
  chain(order.rbegin(), order.rend());
  return hull;
}

}  // namespace

int32_t DrawGradientBands(const DrawerArguments& a) {
  const FixedRect& area = a.fill.area;
  if (area.bottom <= area.top || area.right <= area.left) return 0;
  const OutlineClip clip(CurrentPort(), &a.fill);
  const FixedRect frame{a.frame.top + area.top, a.frame.left + area.left, a.frame.bottom + area.top,
                        a.frame.right + area.left};
  switch (a.ink.header.kind) {
    case kGradientRadial: return DrawRadialBands(a.ink, area, a.steps);
    case kGradientDirectional: return DrawDirectionalBands(a.ink, area, a.steps, frame);
    case kGradientShape: return DrawShapeBands(area, a.fill, a.ink, a.steps);
    case kGradientRectangular:
    case kGradientElliptical: return DrawInsetBands(a.ink, area, a.steps, frame);
    default: return 0;
  }
}

int32_t DrawInsetBands(const GradientInk& ink, const FixedRect& area, const GradientSteps& steps, FixedRect frame) {
  const DrawPortProcs* port = CurrentPort();
  if (port == nullptr || (area.bottom <= area.top && area.right <= area.left)) return 0;
  const int32_t n = steps.stepCount;
  int32_t error = 0;
  SetPortInksForStep(0, steps, false, &error);
  if (error != 0) return error;
  port->DrawRect(kVerbFill, &area);
  port->DrawRect(kVerbFill, &frame);
  const GradientInkHeader& h = ink.header;
  const double height = std::trunc(ToDouble(frame.bottom - frame.top)),
               width = std::trunc(ToDouble(frame.right - frame.left));
  const double innerTop = ToDouble(frame.top) + ToDouble(h.startPoint.v) * height;
  const double innerLeft = ToDouble(frame.left) + ToDouble(h.startPoint.h) * width;
  const double innerBottom = ToDouble(frame.top) + ToDouble(h.endPoint.v) * height;
  const double innerRight = ToDouble(frame.left) + ToDouble(h.endPoint.h) * width;
  const bool oval = h.kind == kGradientElliptical;
  if (oval) {
    // The first oval circumscribes the frame.
    GrowByRootTwo(frame.top, frame.bottom);
    GrowByRootTwo(frame.left, frame.right);
  }
  // Edges move in doubles: points far outside the frame cannot overflow 16.16.
  const double moveTop = (innerTop - ToDouble(frame.top)) / n, moveLeft = (innerLeft - ToDouble(frame.left)) / n;
  const double moveBottom = (ToDouble(frame.bottom) - innerBottom) / n;
  const double moveRight = (ToDouble(frame.right) - innerRight) / n;
  double top = ToDouble(frame.top), left = ToDouble(frame.left), bottom = ToDouble(frame.bottom);
  double right = ToDouble(frame.right);
  for (int32_t i = 0; i < n; ++i) {
    SetPortInksForStep(i, steps, false, &error);
    if (error != 0) return error;
    const FixedRect band{DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
    if (oval)
      port->DrawOval(kVerbFill, &band);
    else
      port->DrawRect(kVerbFill, &band);
    top += moveTop, left += moveLeft, bottom -= moveBottom, right -= moveRight;
    if (RedrawInterrupted()) break;
  }
  return 0;
}

int32_t DrawShapeBands(const FixedRect& area, const DrawFillRecord& fill, const GradientInk& ink,
                       const GradientSteps& steps) {
  const DrawPortProcs* port = CurrentPort();
  if (port == nullptr || fill.points == nullptr || fill.counts == nullptr || fill.subpaths <= 0) return 0;
  const int32_t n = steps.stepCount;
  const GradientInkHeader& h = ink.header;
  const double height = ToDouble(area.bottom - area.top), width = ToDouble(area.right - area.left);
  const double moveTop = height * ToDouble(h.startPoint.v) / n, moveLeft = width * ToDouble(h.startPoint.h) / n;
  const double moveBottom = (height - height * ToDouble(h.endPoint.v)) / n;
  const double moveRight = (width - width * ToDouble(h.endPoint.h)) / n;
  size_t total = 0;
  for (int16_t s = 0; s < fill.subpaths; ++s) total += size_t(std::max<int32_t>(fill.counts[s] & 0xFFFF, 0));
  std::vector<FixedPoint> base(total);
  for (size_t i = 0; i < total; ++i) base[i] = {DoubleToFixed(fill.points[i].v), DoubleToFixed(fill.points[i].h)};
  // Every band is the outline scaled about the area's corner, and scaling
  // keeps the hull: it is found once, and each band maps only its points.
  const std::vector<size_t> hullOfBase = ConvexHull(base);
  double top = ToDouble(area.top), left = ToDouble(area.left), bottom = ToDouble(area.bottom);
  double right = ToDouble(area.right);
  std::vector<FixedPoint> hull(hullOfBase.size());
  for (int32_t i = 0; i < n; ++i) {
    SetPortInksForStep(i, steps, false, nullptr);
    const double sy = height != 0 ? (bottom - top) / height : 0, sx = width != 0 ? (right - left) / width : 0;
    for (size_t k = 0; k < hull.size(); ++k) {
      const FixedPoint& p = base[hullOfBase[k]];
      hull[k] = {DoubleToFixed(top + sy * (ToDouble(p.v) - ToDouble(area.top))),
                 DoubleToFixed(left + sx * (ToDouble(p.h) - ToDouble(area.left)))};
    }
    port->DrawPolygon(kVerbFill, hull.data(), int32_t(hull.size()));
    top += moveTop, left += moveLeft, bottom -= moveBottom, right -= moveRight;
    if (RedrawInterrupted()) break;
  }
  return 0;
}

}  // namespace lm::gradient
