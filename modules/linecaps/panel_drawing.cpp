#include "panel_drawing.h"

#include "arrow_state.h"
#include "item_drawing.h"
#include "platform/gdi.h"
#include "sdk/host_globals.h"
#include "sdk/matrix.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

void ResetGuidePen(DrawPortProcs& port) {
  port.ResetPen();
  port.SetPenCap(0);
  port.SetPenJoin(2);
}

void Line(DrawPortProcs& port, double v0, double h0, double v1, double h1) {
  const FixedPoint from{DoubleToFixed(v0), DoubleToFixed(h0)}, to{DoubleToFixed(v1), DoubleToFixed(h1)};
  port.DrawLine(&from, &to);
}

// The guides: the path through the end point, its pen up to the axis, the
// axis (blue) and the end point's line across the path (red, dashed).
void DrawEditGuides(DrawPortProcs& port, const ArrowPaletteState& s, int32_t width, int32_t height) {
  const double cx = BoxCenterH(s), cy = BoxCenterV(s), axis = FixedToDouble(s.axis);
  ResetGuidePen(port);
  SetPortPenColor(port, kGrey16);
  for (double v : {cy - 3, cy, cy + 3}) Line(port, v, 0, v, width);
  const Fixed pen = DoubleToFixed(FixedToDouble(s.magnification) * FixedToDouble(s.penScale));
  port.SetPenSize(pen, pen);
  Line(port, cy, StartSelected(s) ? width : 0, cy, axis);
  SetPortPenColor(port, kBlue16);
  port.SetPenSize(kFixedOne, kFixedOne);
  Line(port, 0, axis, height, axis);
  SetPortPenColor(port, kRed16);
  const DashRecord dash{kFixedOne, 2, {IntToFixed(1), IntToFixed(3)}};
  port.SetPenDash(&dash);
  Line(port, 0, cx, height, cx);
  port.SetPenDash(nullptr);
}

// The edited picture mapped onto the frame: its own frame's corner onto the
// frame's, scaled by the pen, the magnification and the stretch.
void DrawEditedPicture(DrawPortProcs& port, const ArrowPaletteState& s) {
  FixedRect f{};
  if (Host().GetPictureFrame(s.currentPicture, &f) != 0) return;
  const double scale = FixedToDouble(s.penScale) * FixedToDouble(s.magnification);
  const double sx = scale * FixedToDouble(s.stretchX), sy = scale * FixedToDouble(s.stretchY);
  Matrix matrix = kIdentityMatrix;
  matrix.m[0] = sx;
  matrix.m[4] = sy;
  matrix.m[6] = FixedToDouble(s.editFrame.left) - FixedToDouble(f.left) * sx;
  matrix.m[7] = FixedToDouble(s.editFrame.top) - FixedToDouble(f.top) * sy;
  port.ResetPen();
  SetPortPenColor(port, kBlack16);
  SetPortFillColor(port, kBlack16);
  port.PushPortMatrix(&matrix);
  Host().DrawPictureThroughPort(s.currentPicture, 0);
  port.PopPortMatrix();
  port.ResetPen();
}

}  // namespace

void DrawArrowWell(int32_t well, void* target, const Rect16& rect) {
  ArrowPaletteState& s = State();
  const MemBlock record = well == kStartWell ? s.startArrowhead : s.endArrowhead;
  DrawItemOffscreen(target, rect, [&](DrawPortProcs& port, int32_t width, int32_t height) {
    ResetGuidePen(port);
    SetPortPenColor(port, kBlack16);
    SetPortFillColor(port, kBlack16);
    const LineArrowheads heads(well == kStartWell ? record : nullptr, well == kEndWell ? record : nullptr);
    Line(port, height / 2.0, 15, height / 2.0, width - 15);
  });
  // The selected well is framed inside its black edge; the other stays white there.
  if ((s.selectedWell & 0xFF) != well) return;
  for (int16_t inset : {1, 2}) {
    const Rect16 ring{int16_t(rect.top + inset), int16_t(rect.left + inset), int16_t(rect.bottom - inset),
                      int16_t(rect.right - inset)};
    Host().FrameRectWithColor(target, &ring, nullptr, kStandardHighlight);
  }
}

void DrawArrowEditBox(void* target, const Rect16& rect) {
  ArrowPaletteState& s = State();
  DrawItemOffscreen(target, rect, [&](DrawPortProcs& port, int32_t width, int32_t height) {
    const LineArrowheads none(nullptr, nullptr);
    DrawEditGuides(port, s, width, height);
    if (s.currentPicture == nullptr) return;
    DrawEditedPicture(port, s);
    const FixedRect& f = s.editFrame;
    const Fixed middle = f.left + (f.right - f.left) / 2;
    const FixedPoint handles[6] = {{f.top, f.left},    {f.top, middle},    {f.top, f.right},
                                   {f.bottom, f.left}, {f.bottom, middle}, {f.bottom, f.right}};
    for (int i = 0; i < 6; ++i) {
      s.handlePoints[i] = handles[i];
      DrawHandleSquare(port, handles[i], IntToFixed(2), kRed16);
    }
  });
}

void DrawWellBrackets(void* target, const Rect16& rect) {
  Host().FillRectWithColor(target, &rect, nullptr, kStandardFace);
  const auto dc = static_cast<platform::HDC>(target);
  // Two brackets, in the panel's pixels, that hold the wells as a pair.
  static constexpr int16_t kBrackets[][4] = {{90, 10, 95, 10}, {95, 10, 95, 60}, {95, 60, 68, 60}, {68, 60, 68, 55},
                                             {8, 10, 3, 10},   {3, 11, 3, 60},   {3, 60, 30, 60},  {30, 60, 30, 55}};
  for (const auto& line : kBrackets) {
    platform::MoveToEx(dc, line[0], line[1], nullptr);
    platform::LineTo(dc, line[2], line[3]);
  }
}

}  // namespace lm::linecaps
