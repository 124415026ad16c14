#include "palettekit/lines.h"

#include "platform/windows.h"

namespace lm::palettekit {
namespace {

using namespace platform;

// A pen of the colour, and whether the caller must delete it.
HPEN PenFor(const Rgb* rgb, int32_t colourIndex, bool* owned) {
  *owned = true;
  if (rgb != nullptr) return CreatePen(PS_SOLID, 1, RGB(rgb->r, rgb->g, rgb->b));
  switch (colourIndex) {
    case kHostBlack: *owned = false; return GetStockObject(BLACK_PEN);
    case kHostWhite: *owned = false; return GetStockObject(WHITE_PEN);
    case kHostButtonFace: return CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    case kHostButtonShadow: return CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    default: *owned = false; return nullptr;
  }
}

void Line(HDC dc, int32_t fromV, int32_t fromH, int32_t toV, int32_t toH, const FrameColour& colour) {
  DrawLineRgb(dc, Point16{int16_t(fromV), int16_t(fromH)}, Point16{int16_t(toV), int16_t(toH)},
              colour.hasRgb ? &colour.rgb : nullptr, colour.hostIndex);
}

}  // namespace

void DrawLineRgb(HDC dc, Point16 from, Point16 to, const Rgb* rgb, int32_t colourIndex) {
  MoveToEx(dc, from.h, from.v, nullptr);
  bool owned = false;
  HPEN pen = PenFor(rgb, colourIndex, &owned);
  if (pen == nullptr) return;
  HGDIOBJ previous = SelectObject(dc, pen);
  LineTo(dc, to.h, to.v);
  SelectObject(dc, previous);
  if (owned) DeleteObject(pen);
}

void DrawRectFrame(HDC dc, const Rect16& r, const Rgb* rgb, int32_t colourIndex) {
  const Point16 topLeft{r.top, r.left}, topRight{r.top, r.right}, bottomRight{r.bottom, r.right},
      bottomLeft{r.bottom, r.left};
  DrawLineRgb(dc, topLeft, topRight, rgb, colourIndex);
  DrawLineRgb(dc, topRight, bottomRight, rgb, colourIndex);
  DrawLineRgb(dc, bottomRight, bottomLeft, rgb, colourIndex);
  DrawLineRgb(dc, bottomLeft, topLeft, rgb, colourIndex);
}

void Draw3DFrameDC(HDC dc, Rect16 r, int32_t thickness, bool inset, const Rgb* face) {
  const FrameColour light = LightColour(face), dark = DarkColour(face);
  const FrameColour& bottomRight = inset ? light : dark;
  const FrameColour& topLeft = inset ? dark : light;
  for (int32_t k = 0; k < thickness; ++k) {
    Line(dc, r.bottom - k, r.left + k, r.bottom - k, r.right, bottomRight);
    Line(dc, r.top + k, r.right - k, r.bottom, r.right - k, bottomRight);
    Line(dc, r.top + k, r.left, r.top + k, r.right - k, topLeft);
    Line(dc, r.top, r.left + k, r.bottom - k, r.left + k, topLeft);
  }
}

}  // namespace lm::palettekit
