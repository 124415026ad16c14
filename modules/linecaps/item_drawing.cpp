#include "item_drawing.h"

#include "platform/gdi.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }

void DrawItemOffscreen(void* target, const Rect16& rect,
                       const std::function<void(DrawPortProcs& port, int32_t width, int32_t height)>& draw) {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (target == nullptr || width <= 0 || height <= 0) return;
  const auto dc = static_cast<platform::HDC>(target);
  const platform::HDC offscreen = platform::CreateCompatibleDC(dc);
  const platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, width, height);
  if (offscreen == nullptr || bitmap == nullptr) {
    if (bitmap != nullptr) platform::DeleteObject(bitmap);
    if (offscreen != nullptr) platform::DeleteDC(offscreen);
    return;
  }
  const platform::HGDIOBJ old = platform::SelectObject(offscreen, bitmap);
  const Rect16 whole{0, 0, int16_t(height), int16_t(width)};
  static constexpr uint8_t kWhite[3] = {255, 255, 255};
  Host().FillRectWithColor(offscreen, &whole, kWhite, 0);
  Host().FrameRectWithColor(offscreen, &whole, nullptr, kStandardBlack);
  const bool saved = Host().SaveDrawingState() == 0;
  if (Host().BeginDrawToDC(offscreen, 0, 1) == 0) draw(Port(), width, height);
  Host().EndDrawToDC(0);
  if (saved) Host().RestoreDrawingState(0);
  platform::BitBlt(dc, rect.left, rect.top, width, height, offscreen, 0, 0, platform::SRCCOPY);
  platform::SelectObject(offscreen, old);
  platform::DeleteObject(bitmap);
  platform::DeleteDC(offscreen);
}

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
