// The geometry preview's arithmetic. Points of the preview are whole pixels
// (products truncated toward zero); the gradient's points are 16.16
// fractions of the object's box.
#include "geometry_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sdk/fixed.h"

namespace lm::gradient {
namespace {

constexpr double kDegreesPerRadian = 57.2957795131;
constexpr double kRadiansPerDegree = 0.01745329251993791;
constexpr int32_t kHandleSlack = 4;
constexpr int32_t kWholeBox = 10000;  // a box's fractions in ten-thousandths

bool AngleKind(int32_t kind) { return kind == kGradientRadial || kind == kGradientSpiral; }

double Frac(Fixed v) { return FixedToDouble(v); }

FixedPoint Centre(const GradientInk& ink) {
  const GradientInkHeader& h = ink.header;
  if (h.kind == kGradientDirectional && (h.flags & kGradientEditorPoints) == 0) return {0x8000, 0x8000};
  return h.startPoint;
}

bool Near(PreviewPoint a, PreviewPoint b, int32_t slack) {
  return std::abs(a.v - b.v) <= slack && std::abs(a.h - b.h) <= slack;
}

// `to` moved onto the line from `from` through it, at distance d.
PreviewPoint PointAtDistance(PreviewPoint from, PreviewPoint to, int32_t d) {
  const double dv = to.v - from.v, dh = to.h - from.h;
  if (dh == 0) return {from.v + (dv < 0 ? -d : d), from.h};
  if (dv == 0) return {from.v, from.h + (dh < 0 ? -d : d)};
  const double k = d / std::hypot(dv, dh);
  return {from.v + int32_t(dv * k), from.h + int32_t(dh * k)};
}

// The end point at distance d from the centre towards p (straight up or
// down when p is above or below it).
void SetRadius(GradientInk& ink, PreviewSize size, PreviewPoint p, double d) {
  const PreviewPoint c = GradientCentreToPreview(ink, size);
  double dv = p.v - c.v, dh = p.h - c.h;
  if (dh == 0) {
    dv = dv < 0 ? -d : d;
  } else {
    const double k = d / std::hypot(dv, dh);
    dv *= k, dh *= k;
  }
  ink.header.endPoint = {DoubleToFixed((c.v + dv) / size.height), DoubleToFixed((c.h + dh) / size.width)};
}

PreviewPoint KeepInside(PreviewSize size, PreviewPoint p) {
  return {std::clamp(p.v, 5, std::max(5, size.height - 6)), std::clamp(p.h, 5, std::max(5, size.width - 6))};
}

}  // namespace

Fixed GetGradientAngle(const GradientInk& ink) {
  const GradientInkHeader& h = ink.header;
  if (!AngleKind(h.kind) && h.kind != kGradientDirectional) return 0;
  const FixedPoint c = Centre(ink);
  const double a =
      std::atan2(Frac(c.h) - Frac(h.endPoint.h), Frac(h.endPoint.v) - Frac(c.v)) * kDegreesPerRadian + 180.0;
  Fixed angle = DoubleToFixed(a);
  const Fixed full = IntToFixed(360);
  while (angle >= full) angle -= full;
  while (angle < 0) angle += full;
  return angle;
}

void SetGradientAngle(GradientInk& ink, Fixed degrees) {
  GradientInkHeader& h = ink.header;
  const float f = float((Frac(degrees) - 180.0) * kRadiansPerDegree);
  if (h.kind == kGradientDirectional) {
    const FixedPoint c = Centre(ink);
    h.endPoint = {DoubleToFixed(std::cos(f) * 0.5 + Frac(c.v)), DoubleToFixed(std::sin(-f) * 0.5 + Frac(c.h))};
  } else if (AngleKind(h.kind)) {
    const double r = std::hypot(Frac(h.endPoint.v) - Frac(h.startPoint.v), Frac(h.endPoint.h) - Frac(h.startPoint.h));
    h.endPoint = {DoubleToFixed(Frac(h.startPoint.v) + r * std::cos(f)),
                  DoubleToFixed(Frac(h.startPoint.h) + r * std::sin(-f))};
  }
}

PreviewPoint GradientCentreToPreview(GradientInk& ink, PreviewSize size) {
  if (ink.header.kind == kGradientDirectional) ink.header.startPoint = {0x8000, 0x8000};
  return {int32_t(Frac(ink.header.startPoint.v) * size.height), int32_t(Frac(ink.header.startPoint.h) * size.width)};
}

PreviewPoint GradientEndToPreview(const GradientInk& ink, PreviewSize size) {
  return {int32_t(Frac(ink.header.endPoint.v) * size.height), int32_t(Frac(ink.header.endPoint.h) * size.width)};
}

void SetGradientCentreFromPreview(GradientInk& ink, PreviewSize size, PreviewPoint p) {
  ink.header.startPoint = {DoubleToFixed(double(p.v) / size.height), DoubleToFixed(double(p.h) / size.width)};
}

void SetGradientEndFromPreview(GradientInk& ink, PreviewSize size, PreviewPoint p) {
  ink.header.endPoint = {DoubleToFixed(double(p.v) / size.height), DoubleToFixed(double(p.h) / size.width)};
}

PreviewBox GradientBoxToPreview(const GradientInk& ink, PreviewBox frame) {
  const GradientInkHeader& h = ink.header;
  const float height = float(frame.bottom - frame.top), width = float(frame.right - frame.left);
  return {int32_t(float(Frac(h.startPoint.v)) * height) + frame.top,
          int32_t(float(Frac(h.startPoint.h)) * width) + frame.left,
          int32_t(float(Frac(h.endPoint.v)) * height) + frame.top,
          int32_t(float(Frac(h.endPoint.h)) * width) + frame.left};
}

void SetGradientBoxFromPreview(GradientInk& ink, PreviewBox frame, PreviewBox box) {
  const float height = float(std::max(frame.bottom - frame.top, 1)),
              width = float(std::max(frame.right - frame.left, 1));
  GradientInkHeader& h = ink.header;
  h.startPoint = {DoubleToFixed(float(box.top - frame.top) / height),
                  DoubleToFixed(float(box.left - frame.left) / width)};
  h.endPoint = {DoubleToFixed(float(box.bottom - frame.top) / height),
                DoubleToFixed(float(box.right - frame.left) / width)};
}

PreviewPoint SnapToEightDirections(PreviewPoint c, PreviewPoint p) {
  int32_t dv = p.v - c.v, dh = p.h - c.h;
  if (std::abs(dv) < std::abs(dh) / 2) {
    dv = 0;
  } else if (std::abs(dh) < std::abs(dv) / 2) {
    dh = 0;
  } else {
    dv = dv < 0 ? -30 : 30, dh = dh < 0 ? -30 : 30;
  }
  return {c.v + dv, c.h + dh};
}

ShownGeometry ShownPreviewGeometry(GradientInk& ink, PreviewSize size) {
  ShownGeometry shown;
  const int32_t kind = ink.header.kind;
  if (AngleKind(kind) || kind == kGradientDirectional) {
    shown.handles = true;
    shown.centre = GradientCentreToPreview(ink, size);
    PreviewPoint e = GradientEndToPreview(ink, size);
    if (kind == kGradientDirectional && e.v == shown.centre.v && e.h == shown.centre.h) --e.h;
    // The end handle is shown at a fixed distance from the centre.
    const int32_t d = AngleKind(kind) ? int32_t(size.width * 0.35 - 5.0) : size.width / 2 - 10;
    shown.end = PointAtDistance(shown.centre, e, d);
  } else if (kind >= kGradientShape && kind <= kGradientElliptical) {
    shown.boxed = true;
    shown.box = GradientBoxToPreview(ink, {0, 0, size.height, size.width});
  }
  return shown;
}

PreviewDrag PressOnPreview(GradientInk& ink, PreviewSize size, PreviewPoint p) {
  const int32_t kind = ink.header.kind;
  if (kind == kGradientDirectional) return PreviewDrag::Direction;
  if (AngleKind(kind)) {
    const ShownGeometry shown = ShownPreviewGeometry(ink, size);
    if (Near(p, shown.end, kHandleSlack)) return PreviewDrag::End;
    return Near(p, shown.centre, kHandleSlack) ? PreviewDrag::Centre : PreviewDrag::None;
  }
  if (kind < kGradientShape || kind > kGradientElliptical) return PreviewDrag::None;
  const PreviewBox box = GradientBoxToPreview(ink, {0, 0, size.height, size.width});
  if (box.left - 4 < p.h && p.h <= box.right && box.top - 4 < p.v && p.v <= box.bottom) {
    return p.h > box.right - 4 && p.v > box.bottom - 4 ? PreviewDrag::ResizeBox : PreviewDrag::MoveBox;
  }
  return PreviewDrag::NewBox;
}

void DragCentreTo(GradientInk& ink, PreviewSize size, PreviewPoint p, FixedPoint offset, bool alt) {
  if (!AngleKind(ink.header.kind)) return;
  if (!alt) p = KeepInside(size, p);
  SetGradientCentreFromPreview(ink, size, p);
  ink.header.endPoint = {ink.header.startPoint.v + offset.v, ink.header.startPoint.h + offset.h};
}

void DragEndTo(GradientInk& ink, PreviewSize size, PreviewPoint p, bool alt) {
  const PreviewPoint c = GradientCentreToPreview(ink, size);
  if (alt) {
    p = SnapToEightDirections(c, p);
  } else if (AngleKind(ink.header.kind)) {
    p = KeepInside(size, p);
  }
  SetGradientEndFromPreview(ink, size, p);
}

void DragBoxTo(GradientInk& ink, PreviewSize size, PreviewDrag drag, PreviewPoint from, PreviewBox pressed,
               PreviewPoint p, bool alt) {
  const int32_t kind = ink.header.kind;
  if (kind < kGradientShape || kind > kGradientElliptical) return;
  // The shorter side takes the longer one's length, each keeping its sign.
  const auto square = [](int32_t& dv, int32_t& dh) {
    const int32_t length = std::max(std::abs(dv), std::abs(dh));
    dv = dv < 0 ? -length : length;
    dh = dh < 0 ? -length : length;
  };
  PreviewBox box = pressed;
  if (drag == PreviewDrag::MoveBox) {
    const int32_t dv = p.v - from.v, dh = p.h - from.h;
    box = {pressed.top + dv, pressed.left + dh, pressed.bottom + dv, pressed.right + dh};
  } else if (drag == PreviewDrag::ResizeBox) {
    int32_t dv = pressed.bottom - pressed.top + (p.v - from.v), dh = pressed.right - pressed.left + (p.h - from.h);
    if (alt) square(dv, dh);
    box = {pressed.top, pressed.left, pressed.top + dv, pressed.left + dh};
  } else if (drag == PreviewDrag::NewBox) {
    int32_t dv = p.v - from.v, dh = p.h - from.h;
    if (alt) square(dv, dh);
    box = {std::min(from.v, from.v + dv), std::min(from.h, from.h + dh), std::max(from.v, from.v + dv),
           std::max(from.h, from.h + dh)};
  } else {
    return;
  }
  SetGradientBoxFromPreview(ink, {0, 0, size.height, size.width}, box);
}

void ResetGeometryAt(GradientInk& ink, PreviewSize size, PreviewPoint p) {
  const int32_t kind = ink.header.kind;
  if (AngleKind(kind)) {
    const PreviewPoint c = GradientCentreToPreview(ink, size);
    if (Near(p, c, kHandleSlack)) {
      const Fixed angle = GetGradientAngle(ink);
      ink.header.startPoint = {DoubleToFixed(size.height * 0.5 / size.height),
                               DoubleToFixed(size.width * 0.5 / size.width)};
      SetGradientAngle(ink, angle);
    } else {
      SetRadius(ink, size, p, std::trunc((size.width - 10) * 0.35));
    }
  } else if (kind == kGradientDirectional) {
    const PreviewPoint c = GradientCentreToPreview(ink, size);
    if (Near(p, c, 6)) p = {c.v, c.h - 1};
    SetRadius(ink, size, p, double((size.width - 10) / 2));
  } else if (kind >= kGradientShape && kind <= kGradientElliptical) {
    const PreviewBox frame{0, 0, kWholeBox, kWholeBox};
    const PreviewBox box = GradientBoxToPreview(ink, frame);
    auto centred = [](int32_t from, int32_t to) {
      const int32_t length = to - from, start = std::max((kWholeBox - length) / 2, 0);
      return std::pair{start, std::min(start + length, kWholeBox)};
    };
    const auto [top, bottom] = centred(box.top, box.bottom);
    const auto [left, right] = centred(box.left, box.right);
    SetGradientBoxFromPreview(ink, frame, PreviewBox{top, left, bottom, right});
  }
}

bool FitDirectionalToBox(GradientInkHeader& header, const FixedRect& box) {
  constexpr Fixed kHalf = kFixedOne / 2;
  if (header.kind != kGradientDirectional || (header.startPoint.v == kHalf && header.startPoint.h == kHalf))
    return false;
  if (box.right <= box.left || box.bottom <= box.top) return false;
  // The quadrant constants are the ones the palette has always used, so
  // that a gradient shown once compares equal when it is shown again.
  constexpr double kQuarter = 1.57079632679295, kThreeQuarters = 4.71238898037885;
  constexpr double kHalfTurn = 3.1415926535859, kTurn = 6.2831853071718;
  const double dx = FixedToDouble(header.endPoint.h - header.startPoint.h);
  const double dy = FixedToDouble(header.endPoint.v - header.startPoint.v);
  const double p = FixedToDouble(box.right - box.left) * dx;
  const double q = -(FixedToDouble(box.bottom - box.top) * dy);
  double a = 0;
  if (q == 0) {
    a = p == 0 ? 0 : p > 0 ? kQuarter : kThreeQuarters;
  } else {
    const double t = std::atan(p / q);
    if (p < 0 && q <= 0) {
      a = std::fabs(t) + kHalfTurn;
    } else if (p < 0) {
      a = kTurn - std::fabs(t);
    } else if (q < 0) {
      a = kHalfTurn - std::fabs(t);
    } else {
      a = t;
    }
  }
  header.startPoint = {kHalf, kHalf};
  header.endPoint = {DoubleToFixed(std::sin(a - 1.5707963268)) + kHalf,
                     DoubleToFixed(std::cos(a - 1.5707963268)) + kHalf};
  header.flags &= ~uint32_t(kGradientEditorPoints);
  return true;
}

}  // namespace lm::gradient
