#include "angular_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dim_lines.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "text_block.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr Fixed kArc360 = 360 << 16;
constexpr Fixed kBoxInset = 2048;  // 1/32 point
constexpr double kArcDegreesPerRadian = 57.29577951308232;

HostContext& ArcContext() { return *ModuleHostGlobals->hostContext; }

// The square of the dimension circle; false when it leaves the 16.16 range,
// so that an arc too large to describe is left out rather than wrapped.
bool CircleSquare(const FixedPoint& centre, Fixed radius, FixedRect& square) {
  const int64_t top = int64_t(centre.v) - radius, left = int64_t(centre.h) - radius;
  const int64_t bottom = int64_t(centre.v) + radius, right = int64_t(centre.h) + radius;
  constexpr int64_t kMost = 0x7FFFFFFF, kLeast = -0x7FFFFFFF;
  if (radius <= 0 || top < kLeast || left < kLeast || bottom > kMost || right > kMost) return false;
  square = {Fixed(top), Fixed(left), Fixed(bottom), Fixed(right)};
  return true;
}

FixedRect GrownArcRect(const FixedRect& r, Fixed dv, Fixed dh) {
  return {r.top - dv, r.left - dh, r.bottom + dv, r.right + dh};
}

bool Overlap(const FixedRect& a, const FixedRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void AddRect(DimBounds& bounds, const FixedRect& r) {
  bounds.Add(FixedPoint{r.top, r.left});
  bounds.Add(FixedPoint{r.bottom, r.right});
}

// One piece handed to the host clockwise from arc angle s, with the drawing
// state's arrowheads that `ends` names.
void DrawArcPiece(const FixedRect& square, Fixed s, Fixed w, int16_t ends) {
  if (IsNoDraw() || w <= 0) return;
  const int16_t selector = ends == kArrowBoth ? -1 : ends == kArrowAtStart ? 2 : ends == kArrowAtEnd ? 1 : 0;
  TakenArrowheads taken{};
  if (selector >= 0) taken = TakeArrowheads(selector);
  ArcContext().drawPort->DrawArc(kVerbFrame, &square, NormalizeAngle(s), std::min(w, kArc360));
  if (selector >= 0) PutArrowheads(selector, taken);
}

// The arc from s with sweep w (0 or more) broken where it passes under the
// box; `plain` pieces carry no arrowheads.
void DrawArcAroundText(const FixedRect& square, Fixed s, Fixed w, const FixedRect& box, bool plain,
                       const AngularGeometry& g) {
  const bool inside = Working().workingFormat.arrowsInside != 0;
  Fixed angles[2] = {0, 0};
  const int16_t k = Overlap(box, square) ? CountArcBoxCrossings(square, s, w, angles, box) : 0;
  if (k == 0) {
    int16_t code = kArrowBoth;
    if (!inside) {
      const bool fromRay = g.arc1Sweep < 0 ? s == NormalizeAngle(g.arc2Start) : s == NormalizeAngle(g.arc1Start);
      code = fromRay ? kArrowAtStart : kArrowAtEnd;
    }
    DrawArcPiece(square, s, w, plain ? int16_t(kArrowNone) : code);
  } else if (k == 1) {
    Fixed d1 = angles[0] - s;
    if (d1 < 0) d1 += kArc360;
    Fixed d2 = w - d1;
    if (d2 < 0) d2 += kArc360;
    if (d1 < d2) {
      DrawArcPiece(square, angles[0], d2, plain ? kArrowNone : kArrowAtEnd);
    } else {
      DrawArcPiece(square, s, d1, plain ? kArrowNone : kArrowAtStart);
    }
  } else if (k == 2) {
    Fixed a = angles[0] - s, b = angles[1] - s;
    if (a < 0) a += kArc360;
    if (b < 0) b += kArc360;
    if (b < a) std::swap(a, b);
    DrawArcPiece(square, s, a, plain ? kArrowNone : kArrowAtStart);
    DrawArcPiece(square, s + b, w - b, plain ? kArrowNone : kArrowAtEnd);
  } else {
    DrawArcPiece(square, s, w, plain ? kArrowNone : kArrowBoth);
  }
}

// One arc piece of the dimension; its bounds go into `bounds`.
void DrawDimensionArc(const FixedRect& circle, Fixed start, Fixed sweep, const FixedPoint& pen, int16_t code,
                      const FixedRect& box, const AngularGeometry& g, DimBounds& bounds) {
  FixedRect square = GrownArcRect(circle, pen.v, pen.h);
  start = NormalizeAngle(start);
  // A stub longer than the circle is the whole circle once, never more.
  sweep = std::clamp(sweep, -kArc360, kArc360);
  if (sweep < 0) {
    start = NormalizeAngle(start + sweep);
    sweep = -sweep;
  }
  if (code == kArrowNone) {
    DrawArcAroundText(circle, start, sweep, box, true, g);
  } else {
    DrawArcAroundText(circle, start, sweep, box, false, g);
    NarrowArcBounds(start >> 16, sweep >> 16, square);
  }
  AddRect(bounds, square);
}

// The quadrants of arc angles as the narrowing table numbers them: 2 upper
// right, 1 lower right, 4 lower left, 3 upper left.
int ArcQuadrant(int32_t degrees) {
  if (degrees < 90) return 2;
  if (degrees < 180) return 1;
  if (degrees < 270) return 4;
  return 3;
}

// Where the side p1-p2 (level or plumb) crosses the arc, appended to `out`.
int16_t SideArcCrossings(const FixedRect& square, Fixed s, Fixed w, const FixedPoint& p1, const FixedPoint& p2,
                         Fixed* out, int16_t room) {
  const double r = FixedToDouble(square.bottom - square.top) / 2;
  const double cv = FixedToDouble(square.top) + r, ch = FixedToDouble(square.left) + r;
  const double v1 = FixedToDouble(p1.v) - cv, h1 = FixedToDouble(p1.h) - ch;
  const double v2 = FixedToDouble(p2.v) - cv, h2 = FixedToDouble(p2.h) - ch;
  double candidates[2][2];
  if (v1 == v2) {
    const double rest = r * r - v1 * v1;
    if (rest < 0) return 0;
    const double q = std::sqrt(rest);
    candidates[0][0] = v1, candidates[0][1] = q, candidates[1][0] = v1, candidates[1][1] = -q;
  } else if (h1 == h2) {
    const double rest = r * r - h1 * h1;
    if (rest < 0) return 0;
    const double q = std::sqrt(rest);
    candidates[0][0] = q, candidates[0][1] = h1, candidates[1][0] = -q, candidates[1][1] = h1;
  } else {
    return 0;
  }
  int16_t added = 0;
  for (const auto& c : candidates) {
    const double lov = std::min(v1, v2) - 0.5, hiv = std::max(v1, v2) + 0.5;
    const double loh = std::min(h1, h2) - 0.5, hih = std::max(h1, h2) + 0.5;
    if (c[0] < lov || c[0] > hiv || c[1] < loh || c[1] > hih) continue;
    const FixedPoint p{DoubleToFixed(c[0] + cv), DoubleToFixed(c[1] + ch)};
    const Fixed angle = ArcAngleOfPoint(square, p);
    if (!AngleInArc(s, w, angle)) continue;
    if (added < room) out[added] = angle;
    ++added;
  }
  return added;
}

}  // namespace

Fixed ArcAngleOfPoint(const FixedRect& square, const FixedPoint& p) {
  const double cv = (FixedToDouble(square.top) + FixedToDouble(square.bottom)) / 2;
  const double ch = (FixedToDouble(square.left) + FixedToDouble(square.right)) / 2;
  double degrees = 90 - std::atan2(-(FixedToDouble(p.v) - cv), FixedToDouble(p.h) - ch) * kArcDegreesPerRadian;
  while (degrees >= 360) degrees -= 360;
  while (degrees < 0) degrees += 360;
  return DoubleToFixed(degrees);
}

bool AngleInArc(Fixed s, Fixed w, Fixed a) {
  int64_t start = s, sweep = w;
  if (sweep < 0) {
    start += sweep;
    sweep = -sweep;
  }
  int64_t offset = (int64_t(a) - start) % kArc360;
  if (offset < 0) offset += kArc360;
  return offset <= sweep;
}

int16_t CountArcBoxCrossings(const FixedRect& square, Fixed s, Fixed w, Fixed angles[2], const FixedRect& box) {
  const FixedRect shrunk = GrownArcRect(box, -kBoxInset, -kBoxInset);
  FixedPoint corners[5];
  RectCornerPoints(shrunk, 0, corners);
  int16_t total = 0;
  for (int side = 0; side < 4 && total <= 1; ++side) {
    const int16_t room = int16_t(std::max(0, 2 - total));
    total = int16_t(total + SideArcCrossings(square, s, w, corners[side], corners[side + 1],
                                             angles + std::min<int>(total, 2), room));
  }
  return total;
}

void NarrowArcBounds(int32_t s, int32_t w, FixedRect& square) {
  if (w <= -181 || w >= 181) return;
  int32_t first = s % 360, last = (s + w) % 360;
  if (first < 0) first += 360;
  if (last < 0) last += 360;
  if (w < 0) std::swap(first, last);
  last -= 1;
  if (last == -1) last = 359;
  const int qf = ArcQuadrant(first), ql = ArcQuadrant(last);
  const Fixed hw = (square.right - square.left) >> 1, hh = (square.bottom - square.top) >> 1;
  if (qf == 1 && ql == 1) square.top += hh, square.left += hw;
  if (qf == 2 && ql == 2) square.bottom -= hh, square.left += hw;
  if (qf == 2 && ql == 1) square.left += hw;
  if (qf == 3 && ql == 3) square.bottom -= hh, square.right -= hw;
  if (qf == 3 && ql == 2) square.bottom -= hh;
  if (qf == 4 && ql == 4) square.top += hh, square.right -= hw;
  if (qf == 4 && ql == 3) square.right -= hw;
  if (qf == 1 && ql == 4) square.top += hh;
}

FixedRect PlaceAngularTextBox(const AngularGeometry& g, int16_t selector) {
  FixedRect out{};
  if (const DimToolState* state = GetDimToolState()) {
    out = RectToFixedRect(selector == 0 ? state->textBox : state->trackingBlock.box);
    PlaceRectAtAnchor(out, g.p[kAnchor], state->labelStyle.textAttribute);
  } else {
    PlaceRectAtAnchor(out, g.p[kAnchor], 1);
  }
  return out;
}

void DrawAngularGraphics(const AngularGeometry& g, const FixedPoint& pen, DimBounds& bounds, const FixedRect& box,
                         int32_t penMode) {
  const DimFormat& format = Working().workingFormat;
  const DimStandard& standard = Working().workingStandard;
  if (!IsNoDraw()) ArcContext().drawPort->SetPenMode(penMode);
  FixedRect circle{};
  if (CircleSquare(g.p[kVertex], g.radius, circle)) {
    if (format.arrowsInside == 0) {
      DrawDimensionArc(circle, g.arc1Start, g.arc1Sweep, pen, kArrowAtEnd, box, g, bounds);
      DrawDimensionArc(circle, g.arc2Start, g.arc2Sweep, pen, kArrowAtEnd, box, g, bounds);
    } else {
      DrawDimensionArc(circle, g.arc1Start, g.arc1Sweep, pen, kArrowBoth, box, g, bounds);
      if (g.arc2Sweep != 0) DrawDimensionArc(circle, g.arc2Start, g.arc2Sweep, pen, kArrowNone, box, g, bounds);
    }
  }
  const Fixed dOther1 = DimPointDistance(g.p[kOtherEnd1], g.p[kVertex]);
  const Fixed dOther2 = DimPointDistance(g.p[kOtherEnd2], g.p[kVertex]);
  struct Ray {
    int rayPoint, otherEnd, witnessStart, witnessEnd;
    Fixed length, dOther, direction;
  };
  const Ray rays[2] = {{kRayPoint1, kOtherEnd1, kWitnessStart1, kWitnessEnd1, g.rayLength1, dOther1, g.startAngle},
                       {kRayPoint2, kOtherEnd2, kWitnessStart2, kWitnessEnd2, g.rayLength2, dOther2,
                        NormalizeAngle(g.startAngle + g.sweep)}};
  for (const Ray& ray : rays) {
    if (g.radius >= ray.length + standard.witnessGap) {
      DrawDimSegment(g.p[ray.witnessStart], g.p[ray.witnessEnd], kArrowNone, bounds, &box, penMode);
      continue;
    }
    const FixedPoint& r = g.p[ray.rayPoint];
    const FixedPoint& o = g.p[ray.otherEnd];
    const FixedPoint& x = g.p[kVertex];
    const bool vertical = r.h == o.h;
    const Fixed xr = vertical ? r.v : r.h, xo = vertical ? o.v : o.h, xx = vertical ? x.v : x.h;
    const bool vertexOutside = !((xx > xr && xx < xo) || (xx > xo && xx < xr));
    if (g.radius <= ray.dOther - standard.witnessGap && vertexOutside) {
      // The arc lies between the vertex and the edge: a line inward from the edge.
      FixedPoint from{x.v, x.h + ray.dOther - standard.witnessGap};
      FixedPoint to{x.v, x.h + g.radius - standard.witnessExtension};
      RotatePointAbout(from, x, ray.direction, 1);
      RotatePointAbout(to, x, ray.direction, 1);
      DrawDimSegment(from, to, kArrowNone, bounds, &box, penMode);
    }
  }
  if (format.frameText != 0) {
    const DimToolState* state = GetDimToolState();
    DrawDimRectFrame(box, state != nullptr ? state->textAngle : 0, bounds);
  }
}

void PaintAngularDimension(const AngularGeometry& g, const FixedPoint& pen, int32_t penMode) {
  const FixedRect box = PlaceAngularTextBox(g, 0);
  DimBounds dropped;
  DrawAngularGraphics(g, pen, dropped, box, penMode);
  HostContext& context = ArcContext();
  const int32_t saved = context.drawState->penMode;
  const bool plain = penMode == 8 || penMode == 9 || penMode == 0;
  if (plain) context.drawPort->SetPenMode(1);
  Tracking().box = box;
  DrawTrackingTexts();
  if (plain) context.drawPort->SetPenMode(saved);
}

FixedRect ComputeAngularBounds(const AngularGeometry& g, const FixedPoint& pen) {
  DimBounds graphics;
  // Measured without a click state too, so a document no tool was used in
  // gets the same frame.
  SetNoDraw();
  DrawAngularGraphics(g, pen, graphics, PlaceAngularTextBox(g, 0), 1);
  ClearNoDraw();
  DimBounds all;
  AddRect(all, PlaceAngularTextBox(g, 1));
  if (!graphics.empty) all.Add(graphics);
  return GrownArcRect(all.rect, pen.v, pen.h);
}

}  // namespace lm::calipers
