#include "classic_preview.h"

#include <algorithm>
#include <cmath>

#include "item_drawing.h"
#include "sdk/matrix.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

struct ShapePoint {
  double v, h;
};

ShapePoint ToShapePoint(FixedPoint p) { return {FixedToDouble(p.v), FixedToDouble(p.h)}; }
FixedPoint ToFixedPoint(ShapePoint p) { return {DoubleToFixed(p.v), DoubleToFixed(p.h)}; }

ShapePoint BoxCentre(const ClassicShape& s) {
  return {FixedToDouble(s.box.top + s.box.bottom) / 2, FixedToDouble(s.box.left + s.box.right) / 2};
}

// Where the pie's arc is at angle a (mathematical radians; the page's
// vertical coordinate grows downward).
ShapePoint PieArcPoint(const ClassicShape& s, double a) {
  const ShapePoint c = BoxCentre(s);
  const double rx = FixedToDouble(s.box.right - s.box.left) / 2, ry = FixedToDouble(s.box.bottom - s.box.top) / 2;
  return {c.v - ry * std::sin(a), c.h + rx * std::cos(a)};
}

// The point a witness line turns about: the box centre for pies and lines,
// the tip for the others.
ShapePoint WitnessAnchor(const ClassicShape& s) {
  if (s.classicType == kPie || s.classicType == kLine) return BoxCentre(s);
  return {FixedToDouble(s.box.bottom) / 2, 0};
}

struct HandleAt {
  int32_t kind;
  ShapePoint point;
};

// The shape's handles in the order they are hit; answers their number.
int ShapeHandles(const ClassicShape& s, HandleAt out[4]) {
  int n = 0;
  if (s.witness || s.classicType == kLine) {
    out[n++] = {kWitnessFirstEnd, ToShapePoint(s.witnessLine[0])};
    out[n++] = {kWitnessSecondEnd, ToShapePoint(s.witnessLine[1])};
  }
  const double right = FixedToDouble(s.box.right), bottom = FixedToDouble(s.box.bottom);
  switch (s.classicType) {
    case kPie:
      if (s.part == kBottomHalf) {
        out[n++] = {kPieLowerCorner, PieArcPoint(s, s.pieStart)};
      } else {
        out[n++] = {kPieUpperCorner, PieArcPoint(s, s.pieStart + s.pieSweep)};
      }
      break;
    case kCircle: out[n++] = {kCircleTop, {FixedToDouble(s.box.top), BoxCentre(s).h}}; break;
    case kBarbed:
    case kTriangle:
      if (s.classicType == kBarbed && n < 4) out[n++] = {kBarbNotch, {bottom / 2, FixedToDouble(s.notch)}};
      if (s.part != kBottomHalf && n < 4) out[n++] = {kUpperBackCorner, {0, right}};
      if (s.part != kTopHalf && n < 4) out[n++] = {kLowerBackCorner, {bottom, right}};
      break;
    default: break;
  }
  return n;
}

// The sign of a's side of b along the vertical, 0 on it.
int SideOf(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

bool DragWitness(ClassicShape& s, const ClassicShape& at, int32_t kind, double dv, double dh) {
  const ShapePoint anchor = WitnessAnchor(at);
  const ShapePoint first = ToShapePoint(at.witnessLine[0]), second = ToShapePoint(at.witnessLine[1]);
  ShapePoint a = first, b = second;
  if (kind == kWitnessFirstEnd) {
    a = {first.v + dv, first.h + dh};
    if (SideOf(a.v, anchor.v) != SideOf(first.v, anchor.v)) return false;
    const double near = std::hypot(first.v - anchor.v, first.h - anchor.h);
    const double far = std::hypot(second.v - anchor.v, second.h - anchor.h);
    const double r = near > 0 ? far / near : 0;
    b = {anchor.v - (a.v - anchor.v) * r, anchor.h - (a.h - anchor.h) * r};
  } else {
    const double slope = second.v != first.v ? (second.h - first.h) / (second.v - first.v) : 0;
    a = {first.v + dv, first.h + dv * slope};
    b = {second.v + dv, second.h + dv * slope};
    if (SideOf(b.v, anchor.v) != SideOf(second.v, anchor.v)) return false;
  }
  s.witnessLine[0] = ToFixedPoint(a);
  s.witnessLine[1] = ToFixedPoint(b);
  return true;
}

// A pie's angles from its box: its arc ends aim at the box's corners.
void AimPieAtCorners(ClassicShape& s, int32_t kind) {
  const double hh = FixedToDouble(s.box.bottom - s.box.top) / 2, hw = FixedToDouble(s.box.right - s.box.left) / 2;
  const double a = std::asin(hh / std::hypot(hh, hw));
  if (kind == kPieLowerCorner) {
    s.pieStart = kTwoPi - a;
    s.pieSweep = a;
  } else if (s.part == kTopHalf) {
    s.pieStart = 0;
    s.pieSweep = a;
  } else {
    s.pieStart = kTwoPi - a;
    s.pieSweep = 2 * a;
  }
}

}  // namespace

int32_t ClassicHandleAt(const ClassicShape& shape, FixedPoint point) {
  HandleAt handles[4];
  const int n = ShapeHandles(shape, handles);
  const ShapePoint p = ToShapePoint(point);
  for (int i = 0; i < n; ++i) {
    if (std::fabs(p.v - handles[i].point.v) <= kClassicHandleReach &&
        std::fabs(p.h - handles[i].point.h) <= kClassicHandleReach) {
      return handles[i].kind;
    }
  }
  return 0;
}

FixedPoint PreviewToShape(const ClassicShapes& shapes, const Rect16& rect, Point16 point) {
  const ShapePoint c = BoxCentre(shapes.Current());
  const double scale = FixedToDouble(shapes.previewScale);
  const double v = point.v - (rect.top + rect.bottom) / 2.0, h = point.h - (rect.left + rect.right) / 2.0;
  return ToFixedPoint({c.v + v / scale, c.h + h / scale});
}

Point16 KeepPointerForHandle(int32_t kind, const Rect16& rect, Point16 point) {
  int32_t top = rect.top, bottom = rect.bottom - 1, left = rect.left;
  const int32_t right = rect.right - 1;
  const int32_t centreV = (rect.top + rect.bottom) / 2, centreH = (rect.left + rect.right) / 2;
  if (kind == kPieUpperCorner || kind == kPieLowerCorner || kind == kCircleTop || kind == kLowerBackCorner) {
    left = centreH;
    if (kind == kPieLowerCorner || kind == kLowerBackCorner) {
      top = centreV;
    } else {
      bottom = centreV;
    }
  }
  return {int16_t(std::clamp<int32_t>(point.v, top, bottom)), int16_t(std::clamp<int32_t>(point.h, left, right))};
}

bool DragClassicHandle(ClassicShape& shape, const ClassicShape& atPress, int32_t kind, double dv, double dh) {
  if (kind == kWitnessFirstEnd || kind == kWitnessSecondEnd) {
    ClassicShape moved = atPress;
    if (!DragWitness(moved, atPress, kind, dv, dh)) return false;
    shape = moved;
    return true;
  }
  // The box grows on both sides of its centre, so it takes the movement twice.
  const double right0 = FixedToDouble(atPress.box.right), bottom0 = FixedToDouble(atPress.box.bottom);
  double right = right0, bottom = bottom0;
  ClassicShape moved = atPress;
  switch (kind) {
    case kPieUpperCorner:
    case kUpperBackCorner:
      right = right0 + 2 * dh;
      bottom = bottom0 - 2 * dv;
      break;
    case kPieLowerCorner:
    case kLowerBackCorner:
      right = right0 + 2 * dh;
      bottom = bottom0 + 2 * dv;
      break;
    case kCircleTop:
      right = right0 - 2 * dv;
      bottom = bottom0 - 2 * dv;
      break;
    case kBarbNotch: moved.notch = DoubleToFixed(std::clamp(FixedToDouble(atPress.notch) + dh, 0.0, right0)); break;
    default: return false;
  }
  if (right <= 0 || bottom <= 0) return false;
  moved.box.right = DoubleToFixed(right);
  moved.box.bottom = DoubleToFixed(bottom);
  if (moved.classicType == kPie) AimPieAtCorners(moved, kind);
  BuildClassicPolygon(moved);
  shape = moved;
  return true;
}

void DrawClassicPreview(const ClassicShapes& shapes, void* target, const Rect16& rect) {
  const ClassicShape& s = shapes.Current();
  const FixedPoint pointer = PreviewToShape(shapes, rect, shapes.lastPointer);
  const int32_t underPointer = ClassicHandleAt(s, pointer);
  DrawItemOffscreen(target, rect, [&](DrawPortProcs& port, int32_t width, int32_t height) {
    // The box's centre on the item's, at the preview's scale.
    const double scale = FixedToDouble(shapes.previewScale);
    const ShapePoint c = BoxCentre(s);
    Matrix matrix = kIdentityMatrix;
    matrix.m[0] = matrix.m[4] = scale;
    matrix.m[6] = width / 2.0 - c.h * scale;
    matrix.m[7] = height / 2.0 - c.v * scale;
    const LineArrowheads none(nullptr, nullptr);
    port.PushPortMatrix(&matrix);
    port.ResetPen();
    port.SetPenSize(DoubleToFixed(1 / scale), DoubleToFixed(1 / scale));
    SetPortPenColor(port, kBlack16);
    SetPortFillColor(port, kBlack16);
    // The end of a path that comes from the right into the shape.
    const FixedPoint from{DoubleToFixed(c.v), s.box.right + IntToFixed(12)}, to{DoubleToFixed(c.v), DoubleToFixed(c.h)};
    port.DrawLine(&from, &to);
    DrawClassicShape(s);
    HandleAt handles[4];
    const int n = ShapeHandles(s, handles);
    for (int i = 0; i < n; ++i) {
      DrawHandleSquare(port, ToFixedPoint(handles[i].point), DoubleToFixed(kClassicHandleReach),
                       handles[i].kind == underPointer ? kGreen16 : kRed16);
    }
    port.PopPortMatrix();
  });
}

}  // namespace lm::linecaps
