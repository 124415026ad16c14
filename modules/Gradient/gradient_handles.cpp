#include "gradient_handles.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "gradient_geometry.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr double kPi = 3.1415926535859;
constexpr uint32_t kFullTurn = 0x4, kOtherWay = 0x8;

bool MirroredKind(int32_t kind) { return kind == kGradientRectangular || kind == kGradientElliptical; }

int32_t Units(Fixed value) { return value >> 16; }

bool Near(FixedPoint a, FixedPoint b, Fixed t) {
  return std::abs(int64_t(a.v) - b.v) <= t && std::abs(int64_t(a.h) - b.h) <= t;
}

// The stop count the record's arrays hold, whatever midCount says.
int32_t StopCount(const GradientRecord& r) {
  const int32_t most = r.kind == kGradientSpiral ? kGradientRecordMaxMid - 2 : kGradientRecordMaxMid;
  return std::clamp(r.midCount, 0, most);
}

FixedPoint PercentToDoc(const FixedRect& box, FixedPoint percent) {
  const double h = FixedToDouble(box.bottom - box.top), w = FixedToDouble(box.right - box.left);
  return {box.top + DoubleToFixed(FixedToDouble(percent.v) * h * 0.01),
          box.left + DoubleToFixed(FixedToDouble(percent.h) * w * 0.01)};
}

FixedPoint Percent(const FixedRect& box, FixedPoint doc) {
  return DocPointToBoxPercent(box, FixedToDouble(doc.v), FixedToDouble(doc.h)).value_or(FixedPoint{0, 0});
}

FixedRect GrowBySqrt2(const FixedRect& b) {
  const double cy = (double(b.top) + b.bottom) / 2, cx = (double(b.left) + b.right) / 2;
  const double hy = (double(b.bottom) - b.top) / 2 * 1.4142135623730951;
  const double hx = (double(b.right) - b.left) / 2 * 1.4142135623730951;
  return {SaturateToInt32(int64_t(cy - hy)), SaturateToInt32(int64_t(cx - hx)), SaturateToInt32(int64_t(cy + hy)),
          SaturateToInt32(int64_t(cx + hx))};
}

// The point at distance r from s towards p (s itself when p is s).
FixedPoint AtRadius(FixedPoint s, double py, double px, double r) {
  const double dy = py - s.v, dx = px - s.h, d = std::hypot(dy, dx);
  if (d == 0) return s;
  return {SaturateToInt32(int64_t(s.v + std::trunc(dy * r / d))),
          SaturateToInt32(int64_t(s.h + std::trunc(dx * r / d)))};
}

// The fraction of a turn (full) or of a half turn on either side (not full)
// from u to v.
float AngleFraction(double uy, double ux, double vy, double vx, bool full) {
  if ((uy == 0 && ux == 0) || (vy == 0 && vx == 0)) return 0.0f;
  const double cross = vy * ux - vx * uy, dot = vx * ux + vy * uy;
  double a = std::atan2(cross, dot);
  if (!full) return float(std::abs(a) / kPi);
  if (a < 0) a += 2 * kPi;
  return float(a / (2 * kPi));
}

void LaySpiral(GradientRecord& r, HandleLayout& l) {
  const int32_t mid = StopCount(r);
  const double dy = double(l.end.v) - l.start.v, dx = double(l.end.h) - l.start.h;
  const double first = -dx, second = -dy;
  double a = 0;
  if (dx != 0 || dy != 0) {
    if (second == 0) {
      a = first > 0 ? 1.57079632679295 : 4.71238898037885;
    } else {
      a = std::atan2(first, second);
      if (a < 0) a += 2 * kPi;
    }
  }
  const double t0 = -a;
  const bool full = (r.inkFlags & kFullTurn) != 0, otherWay = full && (r.inkFlags & kOtherWay) != 0;
  const double span = full ? 6.2831855 : 3.1415927;
  const FixedRect& b = l.box;
  float g = float(std::max(double(b.right) - b.left, double(b.bottom) - b.top) * 0.15915494309209258);
  if (full) g *= 0.5f;
  const double radius = double(l.radius);
  const int32_t n = std::max(1, int32_t(std::trunc(std::trunc(2 * FixedToDouble(l.radius)) * l.scale)));
  const double step = 18.8495559215154 / n;
  const auto at = [&](double t, double rho) {
    return FixedPoint{SaturateToInt32(int64_t(l.start.v + std::trunc(rho * std::sin(t)))),
                      SaturateToInt32(int64_t(l.start.h + std::trunc(rho * std::cos(t))))};
  };
  l.spiralArms.clear();
  for (int32_t i = 0; i <= mid; ++i) {
    const double q = r.positions[i];
    const double ti = otherWay ? t0 - 1.57079632679295 - span * q : t0 + span * q;
    std::vector<FixedPoint> arm{l.start};
    // A box of no size winds no arm; the cap keeps a tiny one finite.
    for (int32_t k = 1; g > 0 && k <= 64 * n; ++k) {
      const double t = otherWay ? ti - step * k : ti + step * k;
      const double rho = double(g) * (t - ti);
      arm.push_back(at(t, rho));
      if (std::abs(rho) > radius) break;
    }
    l.spiralArms.push_back(std::move(arm));
    const double turn = g > 0 ? radius / double(g) : 0;
    const FixedPoint marker = otherWay ? at(ti - turn, -radius) : at(ti + turn, radius);
    r.stopPoints[i][0] = marker.v, r.stopPoints[i][1] = marker.h;
  }
  r.stopPoints[mid + 1][0] = l.start.v, r.stopPoints[mid + 1][1] = l.start.h;
}

void LayStops(GradientRecord& r, HandleLayout& l) {
  const int32_t mid = StopCount(r);
  const FixedPoint s = l.start, e = l.end;
  for (int32_t i = 0; i < mid; ++i) {
    FixedPoint m = s;
    switch (r.kind) {
      case kGradientRadial: {
        const float a = (r.inkFlags & kFullTurn) ? float(r.positions[i] * 6.2831853071718)
                                                 : float(-r.positions[i] * 3.1415926535859);
        const double c = std::cos(a), sn = std::sin(a);
        const double x = std::trunc(e.h * c - e.v * sn) + std::trunc(s.h * (1 - c) + s.v * sn);
        const double y = std::trunc(e.h * sn + e.v * c) + std::trunc(s.v * (1 - c) - s.h * sn);
        m = AtRadius(s, y, x, double(l.radius));
        break;
      }
      case kGradientDirectional:
        m = {SaturateToInt32(int64_t(s.v + std::trunc(r.positions[i] * (double(e.v) - s.v)))),
             SaturateToInt32(int64_t(s.h + std::trunc(r.positions[i] * (double(e.h) - s.h))))};
        break;
      case kGradientRectangular:
      case kGradientElliptical:
        m = {e.v - (e.v - s.v) / 2,
             SaturateToInt32(int64_t(float(e.h) + r.positions[i] * (float(l.outerBox.right) - float(e.h))))};
        break;
      default: continue;
    }
    r.stopPoints[i][0] = m.v, r.stopPoints[i][1] = m.h;
  }
  if (r.kind == kGradientSpiral) LaySpiral(r, l);
}

HitRegion RegionOf(const GradientRecord& r, const HandleLayout& l) {
  HitRegion g;
  const int32_t big = int32_t(std::trunc(150.0 / l.scale));
  switch (r.kind) {
    case kGradientRadial: {
      const int32_t whole = int32_t(std::trunc(l.scale));
      g.shape = HitRegion::Shape::Disc;
      g.cy = Units(l.start.v), g.cx = Units(l.start.h);
      g.outer = big + 8 - int32_t(std::bit_width(uint32_t(std::max(whole, 0))));
      break;
    }
    case kGradientDirectional:
      g.shape = HitRegion::Shape::Rect;
      g.top = Units(std::min(l.start.v, l.end.v) - l.tolerance);
      g.left = Units(std::min(l.start.h, l.end.h) - l.tolerance);
      g.bottom = Units(std::max(l.start.v, l.end.v) + l.tolerance);
      g.right = Units(std::max(l.start.h, l.end.h) + l.tolerance);
      break;
    case kGradientRectangular:
    case kGradientElliptical: {
      const FixedRect& o = l.outerBox;
      g.top = Units(o.top), g.left = Units(o.left), g.bottom = Units(o.bottom), g.right = Units(o.right);
      g.holeTop = Units(std::min(l.start.v, l.end.v)), g.holeLeft = Units(std::min(l.start.h, l.end.h));
      g.holeBottom = Units(std::max(l.start.v, l.end.v)), g.holeRight = Units(std::max(l.start.h, l.end.h));
      const bool empty = g.top >= g.bottom || g.left >= g.right;
      const bool covered =
          g.holeTop <= g.top && g.holeLeft <= g.left && g.holeBottom >= g.bottom && g.holeRight >= g.right;
      g.shape = empty || covered ? HitRegion::Shape::None : HitRegion::Shape::RectWithHole;
      break;
    }
    case kGradientSpiral: {
      const int32_t q = int32_t(std::trunc(std::min(8.0 / l.scale, 8.0)));
      g.shape = HitRegion::Shape::Ring;
      g.cy = Units(l.start.v), g.cx = Units(l.start.h);
      g.inner = big - q, g.outer = big + q;
      break;
    }
    default: break;
  }
  return g;
}

}  // namespace

bool HitRegion::Contains(FixedPoint p) const {
  const int64_t y = Units(p.v), x = Units(p.h);
  const int64_t d2 = (y - cy) * (y - cy) + (x - cx) * (x - cx);
  const auto inRect = [&](int32_t t, int32_t l, int32_t b, int32_t r) { return y >= t && y < b && x >= l && x < r; };
  switch (shape) {
    case Shape::Disc: return d2 <= int64_t(outer) * outer;
    case Shape::Rect: return inRect(top, left, bottom, right);
    case Shape::RectWithHole:
      return inRect(top, left, bottom, right) && !inRect(holeTop, holeLeft, holeBottom, holeRight);
    case Shape::Ring: return d2 <= int64_t(outer) * outer && d2 > int64_t(std::max(inner, 0)) * std::max(inner, 0);
    case Shape::None: break;
  }
  return false;
}

HandleLayout LayOutHandles(GradientRecord& r, const HandleView& view) {
  HandleLayout l;
  l.scale = view.scale > 0 ? view.scale : 1.0;
  l.box = view.box;
  l.outerBox = r.kind == kGradientElliptical ? GrowBySqrt2(view.box) : view.box;
  l.tolerance = DoubleToFixed(6.0 / l.scale);
  l.radius = DoubleToFixed(150.0 / l.scale);
  if (r.startPoint == FixedPoint{0, 0} && r.endPoint == FixedPoint{0, 0}) {
    const auto line = r.kind == kGradientDirectional && r.inkStartPoint == FixedPoint{0x8000, 0x8000}
                          ? DirectionalLineInBox(view.box, r.inkEndPoint, false)
                          : std::nullopt;
    if (line) {
      r.startPoint = line->start, r.endPoint = line->end;
    } else {
      r.startPoint = {r.inkStartPoint.v * 100, r.inkStartPoint.h * 100};
      r.endPoint = {r.inkEndPoint.v * 100, r.inkEndPoint.h * 100};
    }
  }
  l.start = PercentToDoc(view.box, r.startPoint);
  l.end = PercentToDoc(view.box, r.endPoint);
  r.endPoint = Percent(view.box, l.end);
  r.handleState[0] = l.start.v, r.handleState[1] = l.start.h;
  r.handleState[2] = l.end.v, r.handleState[3] = l.end.h;
  LayStops(r, l);
  l.region = RegionOf(r, l);
  return l;
}

int32_t HitTest(const GradientRecord& r, const HandleLayout& l, FixedPoint p, bool leaveOutSpiralEnd) {
  if (Near(p, l.start, l.tolerance)) return 0;
  if (Near(p, l.end, l.tolerance)) return 1;
  if (r.kind < kGradientRadial || r.kind > kGradientSpiral || r.kind == kGradientShape) return -1;
  const int32_t mid = StopCount(r);
  for (int32_t i = 0; i < mid; ++i)
    if (Near(p, {r.stopPoints[i][0], r.stopPoints[i][1]}, l.tolerance)) return 2 + i;
  if (r.kind == kGradientSpiral && !leaveOutSpiralEnd &&
      Near(p, {r.stopPoints[mid][0], r.stopPoints[mid][1]}, l.tolerance))
    return 1;
  return -1;
}

int32_t LineTest(const GradientRecord& r, const HandleLayout& l, FixedPoint p, int32_t& part) {
  const int32_t given = part;
  part = -1;
  const Fixed t = l.tolerance;
  switch (r.kind) {
    case kGradientRadial:
      if (Near(p, AtRadius(l.start, l.end.v, l.end.h, double(l.radius)), t)) part = 0;
      return 0;
    case kGradientRectangular:
    case kGradientElliptical: {
      const Fixed lineY = l.end.v - (l.end.v - l.start.v) / 2;
      if (given != 2) {
        if (Near(p, {lineY, l.end.h}, t)) {
          part = 0;
        } else if (Near(p, {lineY, l.outerBox.right}, t)) {
          part = 1;
          return 1;
        }
      }
      if (part == -1 && PointInHandleRect(l, p)) {
        part = 0;
        return -1;
      }
      return 0;
    }
    case kGradientSpiral: return Near(p, l.start, t) ? -1 : 0;
    default: return 0;
  }
}

float PositionAt(const GradientRecord& r, const HandleLayout& l, FixedPoint p) {
  if (!l.region.Contains(p)) return -1.0f;
  const bool full = (r.inkFlags & kFullTurn) != 0;
  const double py = p.v, px = p.h, sy = l.start.v, sx = l.start.h, ey = l.end.v, ex = l.end.h;
  switch (r.kind) {
    case kGradientRadial: return AngleFraction(ey - sy, ex - sx, py - sy, px - sx, full);
    case kGradientDirectional: {
      const double length = std::hypot(ey - sy, ex - sx);
      return length == 0 ? 0.0f : float(std::hypot(py - sy, px - sx) / length);
    }
    case kGradientRectangular:
    case kGradientElliptical: {
      // The sectors meet on the lines from the inner rectangle's corners to
      // the box's: in each, the farthest of the four fractions outward.
      const FixedRect& o = l.outerBox;
      const double it = std::min(sy, ey), il = std::min(sx, ex), ib = std::max(sy, ey), ir = std::max(sx, ex);
      const auto fraction = [](double num, double den) { return den > 0 ? num / den : 0.0; };
      const double f = std::max({fraction(il - px, il - o.left), fraction(it - py, it - o.top),
                                 fraction(px - ir, o.right - ir), fraction(py - ib, o.bottom - ib)});
      return float(std::clamp(f, 0.0, 1.0));
    }
    case kGradientSpiral: {
      const int32_t mid = StopCount(r);
      const double cy = r.stopPoints[mid + 1][0], cx = r.stopPoints[mid + 1][1];
      const float f = AngleFraction(r.stopPoints[mid][0] - cy, r.stopPoints[mid][1] - cx, py - cy, px - cx, full);
      return full && (r.inkFlags & kOtherWay) ? 1.0f - f : f;
    }
    default: return -1.0f;
  }
}

Fixed LevelAt(const GradientRecord& r, float q) {
  const bool mirrored = MirroredKind(r.kind);
  float below = 0.0f, above = 1.0f;
  double lowLevel = mirrored ? r.endLevel : r.startLevel, highLevel = mirrored ? r.startLevel : r.endLevel;
  const int32_t mid = StopCount(r);
  for (int32_t i = 0; i < mid; ++i) {
    const float p = r.positions[i];
    if (p < q && p >= below) below = p, lowLevel = r.levels[i];
    if (p > q && p <= above) above = p, highLevel = r.levels[i];
  }
  if (above <= below) return Fixed(lowLevel);
  return SaturateToInt32(int64_t(lowLevel + (highLevel - lowLevel) * (double(q) - below) / (double(above) - below)));
}

ColorRecord ColorAt(const GradientRecord& r, float q, int32_t index) {
  const int32_t mid = std::min(StopCount(r), kGradientRecordMaxColors - 2);
  if (index >= 0) return index < 2 + mid ? r.colors[index] : ColorRecord{};
  const bool mirrored = MirroredKind(r.kind);
  float below = 0.0f, above = 1.0f;
  ColorRecord low = r.colors[mirrored ? 1 : 0], high = r.colors[mirrored ? 0 : 1];
  for (int32_t i = 0; i < mid; ++i) {
    const float p = r.positions[i];
    // A stop at the very position is the colour there, not its neighbours' mix.
    if (p == q) return r.colors[2 + i];
    if (p < q && p >= below) below = p, low = r.colors[2 + i];
    if (p > q && p <= above) above = p, high = r.colors[2 + i];
  }
  if (above <= below) return low;
  const double t = std::clamp((double(q) - below) / (double(above) - below), 0.0, 1.0);
  if (high.model != low.model) {
    RGBColor16 rgb{};
    Host().GetColorRGB(&high, &rgb);
    RGBColor16 lowRgb{};
    Host().GetColorRGB(&low, &lowRgb);
    Host().SetColorRGB(&rgb, &high);
    Host().SetColorRGB(&lowRgb, &low);
  }
  ColorRecord out = low;
  if (r.inkFlags & 0x1) {
    HLSColor16 a{}, b{};
    Host().ColorToHLS(&low, &a);
    Host().ColorToHLS(&high, &b);
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    const HLSColor16 hls{uint16_t(std::clamp(mix(a.hue, b.hue), 0.0, double(0xFF00))),
                         uint16_t(mix(a.saturation, b.saturation)), uint16_t(mix(a.lightness, b.lightness))};
    Host().HLSToColor(&hls, &out);
    return out;
  }
  for (int c = 0; c < 4; ++c)
    out.components[c] = uint16_t(low.components[c] + std::trunc((double(high.components[c]) - low.components[c]) * t));
  return out;
}

bool AddStop(GradientRecord& r, FixedPoint p, float q, Fixed level, const ColorRecord* color) {
  const int32_t mid = std::max(r.midCount, 0);
  const bool spiral = r.kind == kGradientSpiral;
  // A spiral keeps its outer end and centre after the stops.
  if (mid >= (spiral ? kGradientRecordMaxMid - 2 : kGradientRecordMaxMid)) return false;
  if (color != nullptr && 2 + mid >= kGradientRecordMaxColors) return false;
  if (spiral) {
    for (int32_t j = mid + 1; j >= mid; --j) {
      r.stopPoints[j + 1][0] = r.stopPoints[j][0], r.stopPoints[j + 1][1] = r.stopPoints[j][1];
      r.positions[j + 1] = r.positions[j];
    }
  }
  r.stopPoints[mid][0] = p.v, r.stopPoints[mid][1] = p.h;
  if (color != nullptr)
    r.colors[2 + mid] = *color;
  else
    r.levels[mid] = level;
  r.positions[mid] = q;
  r.midCount = mid + 1;
  return true;
}

void RemoveStop(GradientRecord& r, int32_t index) {
  const int32_t mid = StopCount(r), i = index - 2;
  if (i < 0 || i >= mid) return;
  // Spiral entries after the stops move down with them.
  const int32_t last = r.kind == kGradientSpiral ? mid + 1 : mid - 1;
  for (int32_t j = i; j < last; ++j) {
    r.stopPoints[j][0] = r.stopPoints[j + 1][0], r.stopPoints[j][1] = r.stopPoints[j + 1][1];
    r.positions[j] = r.positions[j + 1];
    if (j + 1 < mid) {
      r.levels[j] = r.levels[j + 1];
      if (2 + j + 1 < kGradientRecordMaxColors) r.colors[2 + j] = r.colors[2 + j + 1];
    }
  }
  r.positions[last] = 0.0f;
  r.midCount = mid - 1;
}

bool PointInHandleRect(const HandleLayout& l, FixedPoint p) {
  return l.start.v <= p.v && p.v <= l.end.v && l.start.h <= p.h && p.h <= l.end.h;
}

int16_t MoveHandle(GradientRecord& r, const HandleLayout& l, FixedPoint now, FixedPoint before, int32_t index,
                   bool withModifier, bool& cursorState) {
  const FixedPoint to = Percent(l.box, now);
  const auto shift = [](FixedPoint& p, FixedPoint from, FixedPoint to) {
    p.v = SaturateToInt32(int64_t(p.v) + to.v - from.v), p.h = SaturateToInt32(int64_t(p.h) + to.h - from.h);
  };
  if (index == -1) {
    const FixedPoint from = Percent(l.box, before);
    shift(r.startPoint, from, to);
    shift(r.endPoint, from, to);
    return 0;
  }
  if (index == 0 || index == 1) {
    FixedPoint& moved = index == 0 ? r.startPoint : r.endPoint;
    FixedPoint& other = index == 0 ? r.endPoint : r.startPoint;
    if (withModifier) shift(other, moved, to);
    moved = to;
    if (cursorState) return 0;
    cursorState = true;
    return withModifier ? kHandleCursorMove : kHandleCursorHandle;
  }
  const int32_t i = index - 2;
  const bool stopsMove = r.kind >= kGradientRadial && r.kind <= kGradientSpiral && r.kind != kGradientShape;
  if (i >= StopCount(r) || !stopsMove) return 0;
  if (l.region.Contains(now)) {
    r.positions[i] = PositionAt(r, l, now);
    if (cursorState) return 0;
    cursorState = true;
    return kHandleCursorStop;
  }
  cursorState = false;
  return kHandleCursorRemoveStop;
}

bool FinishHandleDrag(GradientRecord& r, const HandleLayout& l, int32_t index, FixedPoint last, bool moved) {
  r.dragging = 0;
  if (index >= 2 && !l.region.Contains(last)) RemoveStop(r, index);
  if (!moved) return false;
  if (r.kind != kGradientRadial && r.kind != kGradientDirectional && r.kind != kGradientSpiral) {
    if (r.startPoint.v > r.endPoint.v) std::swap(r.startPoint.v, r.endPoint.v);
    if (r.startPoint.h > r.endPoint.h) std::swap(r.startPoint.h, r.endPoint.h);
  }
  return true;
}

int16_t GradientCursor(const GradientRecord& r, const HandleLayout& l, FixedPoint p, bool withModifier) {
  const int32_t hit = HitTest(r, l, p, false);
  if (hit == 0 || hit == 1) return withModifier ? kHandleCursorMove : kHandleCursorHandle;
  if (hit >= 2) return kHandleCursorHandle;
  if (MirroredKind(r.kind) && PointInHandleRect(l, p)) return kHandleCursorMove;
  return l.region.Contains(p) ? kHandleCursorOnGradient : kHandleCursorArrow;
}

}  // namespace lm::gradient
