#include "item_drawing.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }

LineArrowheads::LineArrowheads(const void* start, const void* end)
    : state_(*ModuleHostGlobals->hostContext->drawState), saved_{state_.startArrowhead, state_.endArrowhead} {
  state_.startArrowhead = start;
  state_.endArrowhead = end;
}

LineArrowheads::~LineArrowheads() {
  state_.startArrowhead = saved_[0];
  state_.endArrowhead = saved_[1];
}

namespace {

ColorRecord SolidColor(RGBColor16 color) {
  ColorRecord out{};
  Host().SetColorRGB(&color, &out);
  return out;
}

}  // namespace

void SetPortPenColor(DrawPortProcs& port, RGBColor16 color) {
  const ColorRecord solid = SolidColor(color);
  port.SetPortPen(kInkSolid, &solid, nullptr);
}

void SetPortFillColor(DrawPortProcs& port, RGBColor16 color) {
  const ColorRecord solid = SolidColor(color);
  port.SetPortFill(kInkSolid, &solid, nullptr);
}

void DrawHandleSquare(DrawPortProcs& port, FixedPoint at, Fixed half, RGBColor16 color) {
  SetPortPenColor(port, color);
  SetPortFillColor(port, color);
  const FixedRect square{at.v - half, at.h - half, at.v + half, at.h + half};
  port.DrawRect(kVerbFillFrame, &square);
}

}  // namespace lm::linecaps
