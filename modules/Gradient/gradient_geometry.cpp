// Gradient geometry. The placement arithmetic is the host's Fixed
// arithmetic, so that a placement mapped here lies where the host's own
// mapping would put it; the axis and percent arithmetic works in doubles.
#include "gradient_geometry.h"

#include <cmath>

#include "gradient_objects.h"
#include "gradient_suite.h"
#include "ink_data.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr double kAxisPi = 3.1415926535859;
constexpr double kAxisHalfPi = 1.57079632679295;
constexpr double kAxisThreeHalfPi = 4.71238898037885;
constexpr double kAxisTwoPi = 6.2831853071718;

struct XYPoint {
  double x, y;
};

// The foot of the perpendicular from p onto the line through a and b
// (a and b apart).
XYPoint FootOnLine(XYPoint p, XYPoint a, XYPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  return {a.x + t * dx, a.y + t * dy};
}

bool IsEmptyBox(const FixedRect& box) { return box.bottom <= box.top || box.right <= box.left; }

}  // namespace

std::optional<FillGeometry> MapGradientToRect(const FixedRect& a, const FillGeometry& placement, const FixedRect& b) {
  const Fixed* g = placement.g;
  // y0, x0, height, width, vy, vx, y1, x1, wy, wx
  if (g[2] == 0 || g[3] == 0) return std::nullopt;
  FillGeometry out{};
  Fixed* o = out.g;
  o[2] = b.bottom - b.top;
  o[3] = b.right - b.left;
  const Fixed sx = Host().FixedDiv(a.right - a.left, g[3]);
  const Fixed sy = Host().FixedDiv(a.bottom - a.top, g[2]);
  const Fixed dx = a.left - b.left, dy = a.top - b.top;
  o[1] = Host().FixedMul(g[1], sx) + dx;
  o[7] = Host().FixedMul(g[7], sx) + dx;
  o[5] = Host().FixedMul(g[5], sx);
  o[9] = Host().FixedMul(g[9], sx);
  o[0] = Host().FixedMul(g[0], sy) + dy;
  o[6] = Host().FixedMul(g[6], sy) + dy;
  o[4] = Host().FixedMul(g[4], sy);
  o[8] = Host().FixedMul(g[8], sy);
  return out;
}

double DirectionalAngle(FixedPoint end) {
  const double dx = FixedToDouble(end.h) - 0.5, dy = 0.5 - FixedToDouble(end.v);
  if (dx == 0 && dy == 0) return 0;
  if (dy == 0) return dx > 0 ? kAxisHalfPi : kAxisThreeHalfPi;
  const double a = std::abs(std::atan(dx / dy));
  if (dx >= 0) return dy > 0 ? a : kAxisPi - a;
  return dy <= 0 ? kAxisPi + a : kAxisTwoPi - a;
}

std::optional<PercentLine> DirectionalLineInBox(const FixedRect& box, FixedPoint end, bool simple) {
  if (IsEmptyBox(box)) return std::nullopt;
  const double theta = DirectionalAngle(end);
  if (theta == 0 || std::abs(theta - kAxisPi) <= 0.001) simple = true;
  const double top = FixedToDouble(box.top), left = FixedToDouble(box.left);
  const double bottom = FixedToDouble(box.bottom), right = FixedToDouble(box.right);
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  // The vertical through the centre, from the bottom edge up to the top
  // edge, turned clockwise by theta about the centre (y grows downwards).
  const double c = std::cos(theta), s = std::sin(theta);
  auto turn = [&](double x, double y) {
    const double vx = x - cx, vy = y - cy;
    return XYPoint{cx + vx * c - vy * s, cy + vx * s + vy * c};
  };
  XYPoint from = turn(cx, bottom), to = turn(cx, top);
  if (!simple) {
    // The corners least and farthest along the axis, by quadrant.
    const int q = theta < kAxisHalfPi ? 0 : theta < kAxisPi ? 1 : theta < kAxisThreeHalfPi ? 2 : 3;
    const XYPoint corners[4][2] = {{{left, bottom}, {right, top}},
                                   {{left, top}, {right, bottom}},
                                   {{right, top}, {left, bottom}},
                                   {{right, bottom}, {left, top}}};
    const XYPoint a = from, b = to;
    from = FootOnLine(corners[q][0], a, b);
    to = FootOnLine(corners[q][1], a, b);
  }
  const double h = bottom - top, w = right - left;
  auto percent = [&](XYPoint p) {
    return FixedPoint{DoubleToFixed(100.0 * (p.y - top) / h), DoubleToFixed(100.0 * (p.x - left) / w)};
  };
  return PercentLine{percent(from), percent(to)};
}

std::optional<FixedRect> ObjectBounds(ObjectRef object) {
  FixedRect box{};
  if (object == -1 || Host().GetObjectBounds(object, &box) != 0) return std::nullopt;
  return box;
}

std::optional<FixedRect> ObjectFillBox(ObjectRef object) {
  if (object == -1) return std::nullopt;
  FixedRect frame{};
  if (Services().transform->GetObjectMatrix(object, nullptr) != 0 && Host().GetObjectFrame(object, &frame) == 0)
    return frame;
  return ObjectBounds(object);
}

std::optional<FixedPoint> DocPointToBoxPercent(const FixedRect& box, double y, double x) {
  if (IsEmptyBox(box)) return std::nullopt;
  const double h = FixedToDouble(box.bottom - box.top), w = FixedToDouble(box.right - box.left);
  return FixedPoint{DoubleToFixed(100.0 * (y - FixedToDouble(box.top)) / h),
                    DoubleToFixed(100.0 * (x - FixedToDouble(box.left)) / w)};
}

void SquareRelativePoints(GradientInk& ink, const FixedRect& box) {
  GradientInkHeader& d = ink.header;
  if (d.kind != kGradientRadial && d.kind != kGradientSpiral) return;
  const Fixed h = box.bottom - box.top, w = box.right - box.left;
  if (h == w || h <= 0 || w <= 0) return;
  // The shorter side's fractions move into the middle of the longer one.
  auto squared = [](Fixed value, Fixed shorter, Fixed longer) {
    return Host().FixedDiv(Host().FixedMul(value, shorter) + (longer - shorter) / 2, longer);
  };
  if (h > w) {
    d.startPoint.h = squared(d.startPoint.h, w, h);
    d.endPoint.h = squared(d.endPoint.h, w, h);
  } else {
    d.startPoint.v = squared(d.startPoint.v, h, w);
    d.endPoint.v = squared(d.endPoint.v, h, w);
  }
}

void CarryGradientToPiece(InkRef ink, ObjectRef cutObject, ObjectRef piece) {
  const std::optional<FixedRect> from = ObjectBounds(cutObject);
  const std::optional<FixedRect> to = ObjectBounds(piece);
  if (!from || !to || IsEmptyBox(*from) || IsEmptyBox(*to)) return;
  // The cut object's ink is read, never changed: the piece gets an ink of
  // its own.
  InkRef work = Host().GetObjectFillInk(piece);
  if (Host().GetObjectFillInk(cutObject) == ink) work = ink;
  const std::optional<GradientInk> read = GradientOfInk(work);
  if (!read) return;
  GradientInk d = *read;
  const GradientInkHeader& h = d.header;
  const double hundredth = 0.01;
  FixedPoint start = h.startPoint, end = h.endPoint;
  if ((h.flags & kGradientEditorPoints) != 0) {
    start = {DoubleToFixed(FixedToDouble(h.editStartPoint.v) * hundredth),
             DoubleToFixed(FixedToDouble(h.editStartPoint.h) * hundredth)};
    end = {DoubleToFixed(FixedToDouble(h.editEndPoint.v) * hundredth),
           DoubleToFixed(FixedToDouble(h.editEndPoint.h) * hundredth)};
  } else if (h.kind == kGradientDirectional) {
    // Without the editor's points a directional gradient is drawn from its
    // end point's direction alone, over the whole box.
    const std::optional<PercentLine> axis = DirectionalLineInBox(*from, h.endPoint, false);
    if (!axis) return;
    start = {DoubleToFixed(FixedToDouble(axis->start.v) * hundredth),
             DoubleToFixed(FixedToDouble(axis->start.h) * hundredth)};
    end = {DoubleToFixed(FixedToDouble(axis->end.v) * hundredth),
           DoubleToFixed(FixedToDouble(axis->end.h) * hundredth)};
  }
  const double top = FixedToDouble(from->top), left = FixedToDouble(from->left);
  const double height = FixedToDouble(from->bottom - from->top), width = FixedToDouble(from->right - from->left);
  auto onPiece = [&](FixedPoint p) {
    return DocPointToBoxPercent(*to, top + FixedToDouble(p.v) * height, left + FixedToDouble(p.h) * width);
  };
  const std::optional<FixedPoint> pieceStart = onPiece(start), pieceEnd = onPiece(end);
  if (!pieceStart || !pieceEnd) return;
  d.header.editStartPoint = *pieceStart;
  d.header.editEndPoint = *pieceEnd;
  d.header.flags |= kGradientEditorPoints;
  const std::vector<uint8_t> bytes = WriteGradientInk(d);
  GradientRecord record{};
  record.hasColors = 1;
  if (InitFromSource(bytes.data(), &record) != 0) return;
  // The piece's fill, whatever the palette's target; its own box is the
  // gradient's box from now on.
  if (ApplyRecordToTarget(piece, &record, kInkTargetFill) == 0) Host().SetObjectFillGradient(piece, nullptr);
}

}  // namespace lm::gradient
