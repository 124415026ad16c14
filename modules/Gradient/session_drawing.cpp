#include "session_drawing.h"

#include <algorithm>
#include <cmath>

#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/procs/documents_types.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

int32_t StopsShown(const GradientRecord& r) {
  const int32_t most = r.kind == kGradientSpiral ? kGradientRecordMaxMid - 2 : kGradientRecordMaxMid;
  return std::clamp(r.midCount, 0, most);
}

FixedPoint StopPoint(const GradientRecord& r, int32_t i) { return {r.stopPoints[i][0], r.stopPoints[i][1]}; }

FixedRect Around(FixedPoint p, Fixed half) { return {p.v - half, p.h - half, p.v + half, p.h + half}; }

FixedRect Spanned(FixedPoint a, FixedPoint b) {
  return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// Where the end handle is shown: a radial gradient's at the handle radius
// in the direction of its end point.
FixedPoint ShownEnd(const GradientRecord& r, const HandleLayout& l) {
  if (r.kind != kGradientRadial) return l.end;
  const double dy = double(l.end.v) - l.start.v, dx = double(l.end.h) - l.start.h, d = std::hypot(dy, dx);
  if (d == 0) return l.end;
  const double k = double(l.radius) / d;
  return {SaturateToInt32(int64_t(l.start.v + std::trunc(dy * k))),
          SaturateToInt32(int64_t(l.start.h + std::trunc(dx * k)))};
}

void DrawGuide(DrawPortProcs& port, const GradientRecord& r, const HandleLayout& l) {
  const FixedRect inner = Spanned(l.start, l.end);
  // The stop line of the boxed kinds: from the inner end to the box's side.
  const Fixed lineY = l.end.v - (l.end.v - l.start.v) / 2;
  const FixedPoint lineFrom{lineY, l.end.h}, lineTo{lineY, l.outerBox.right};
  switch (r.kind) {
    case kGradientDirectional: port.DrawLine(&l.start, &l.end); break;
    case kGradientRectangular:
      port.DrawRect(kVerbFrame, &inner);
      port.DrawLine(&lineFrom, &lineTo);
      port.DrawRect(kVerbFrame, &l.box);
      break;
    case kGradientElliptical:
      port.DrawOval(kVerbFrame, &inner);
      port.DrawRect(kVerbFrame, &inner);
      port.DrawLine(&lineFrom, &lineTo);
      port.DrawOval(kVerbFrame, &l.outerBox);
      break;
    case kGradientRadial:
    case kGradientSpiral: {
      const FixedRect circle = Around(l.start, l.radius);
      port.DrawOval(kVerbFrame, &circle);
      for (const std::vector<FixedPoint>& arm : l.spiralArms)
        if (arm.size() > 1) port.DrawPolygon(kVerbFrame, arm.data(), int32_t(arm.size()));
      break;
    }
    default: break;
  }
}

void DrawFigure(DrawPortProcs& port, const GradientRecord& r, const HandleLayout& l) {
  const Fixed t = l.tolerance;
  if (SessionFigureIsEmpty(r, l)) {
    port.DrawRect(kVerbFrame, &l.box);
    const FixedPoint corners[] = {
        {l.box.top, l.box.left}, {l.box.top, l.box.right}, {l.box.bottom, l.box.right}, {l.box.bottom, l.box.left}};
    for (const FixedPoint& c : corners) {
      const FixedRect square = Around(c, t);
      port.DrawRect(kVerbFill, &square);
    }
    return;
  }
  DrawGuide(port, r, l);
  const FixedRect startSquare = Around(l.start, t), endSquare = Around(ShownEnd(r, l), t);
  port.DrawRect(kVerbFill, &startSquare);
  port.DrawRect(kVerbFill, &endSquare);
  const int32_t stops = StopsShown(r);
  if (r.kind == kGradientSpiral) {
    const FixedRect outer = Around(StopPoint(r, stops), t);
    port.DrawRect(kVerbFill, &outer);
  }
  if (r.kind == kGradientShape) return;
  for (int32_t i = 0; i < stops; ++i) {
    const FixedRect marker = Around(StopPoint(r, i), t / 2);
    port.DrawOval(kVerbFill, &marker);
  }
}

}  // namespace

bool SessionFigureIsEmpty(const GradientRecord& r, const HandleLayout& l) {
  if (r.kind < kGradientRadial || r.kind > kGradientSpiral) return true;
  if (r.hasColors != 0) return false;
  if (r.startLevel == kGradientLevelUnset && r.endLevel == kGradientLevelUnset) return true;
  return l.start == l.end && r.startLevel == r.endLevel;
}

void DrawSessionFigure(const GradientRecord& record, const HandleLayout& layout, const Matrix* objectMatrix) {
  if (ModuleHostGlobals == nullptr || ModuleHostGlobals->hostContext == nullptr) return;
  HostContext& context = *ModuleHostGlobals->hostContext;
  if (context.drawPort == nullptr) return;
  DrawPortProcs& port = *context.drawPort;
  ViewProcs* view = context.viewProcs;
  if (view != nullptr) view->BeginViewDrawing();
  port.ResetPen();
  port.SetPenMode(kPenXor);
  // Exclusive-or with white inverts what lies under the figure.
  port.SetPortPen(kInkSolid, &ModuleHostGlobals->paperColor, nullptr);
  port.SetPortFill(kInkSolid, &ModuleHostGlobals->paperColor, nullptr);
  const bool pushed = objectMatrix != nullptr && port.PushPortMatrix(objectMatrix) == 0;
  DrawFigure(port, record, layout);
  if (pushed) port.PopPortMatrix();
  port.SetPenMode(kPenCopy);
  if (view != nullptr) view->EndViewDrawing();
}

FixedRect SessionRedrawRect(const GradientRecord& record, const HandleLayout& layout) {
  FixedRect r = layout.box;
  const FixedPoint points[] = {layout.start, layout.end, ShownEnd(record, layout)};
  for (const FixedPoint& p : points) {
    r.top = std::min(r.top, p.v), r.left = std::min(r.left, p.h);
    r.bottom = std::max(r.bottom, p.v), r.right = std::max(r.right, p.h);
  }
  // A radial or spiral gradient's guide is the circle of the handle radius.
  if (record.kind == kGradientRadial || record.kind == kGradientSpiral) {
    r.top = std::min(r.top, layout.start.v - layout.radius), r.left = std::min(r.left, layout.start.h - layout.radius);
    r.bottom = std::max(r.bottom, layout.start.v + layout.radius);
    r.right = std::max(r.right, layout.start.h + layout.radius);
  }
  if (record.kind == kGradientElliptical) {
    r.top = std::min(r.top, layout.outerBox.top), r.left = std::min(r.left, layout.outerBox.left);
    r.bottom = std::max(r.bottom, layout.outerBox.bottom), r.right = std::max(r.right, layout.outerBox.right);
  }
  const Fixed t = layout.tolerance;
  return {r.top - t, r.left - t, r.bottom + t, r.right + t};
}

}  // namespace lm::gradient
