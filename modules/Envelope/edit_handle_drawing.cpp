#include "edit_handle_drawing.h"

#include <vector>

#include "envelope_edit.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/records.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr double kHandleHalfSide = 2.5;  // points

ColorRecord Grey(uint16_t level) {
  ColorRecord colour{};
  colour.tint = 65535;
  colour.components[0] = colour.components[1] = colour.components[2] = level;
  colour.model = FourCC("rgb ");
  return colour;
}

}  // namespace

void DrawEnvelopeHandles() {
  const std::vector<FixedPoint> points = EnvelopeEditPoints();
  const std::vector<bool> selected = SelectedEnvelopeHandles();
  if (points.empty() || ModuleHostGlobals->hostContext == nullptr) return;
  DrawPortProcs* port = ModuleHostGlobals->hostContext->drawPort;
  if (port == nullptr) return;
  const ColorRecord black = Grey(0), white = Grey(65535);
  const Fixed half = DoubleToFixed(kHandleHalfSide);
  port->ResetPen();
  port->SetPortPen(kInkSolid, &black, nullptr);
  for (size_t i = 0; i < points.size(); ++i) {
    const FixedRect square{points[i].v - half, points[i].h - half, points[i].v + half, points[i].h + half};
    const bool on = i < selected.size() && selected[i];
    port->SetPortFill(kInkSolid, on ? &black : &white, nullptr);
    port->DrawRect(kVerbFillFrame, &square);
  }
}

}  // namespace lm::envelope
