// Lines and frames drawn with pens on a device context.
#pragma once

#include <cstdint>

#include "palettekit/frame3d.h"
#include "platform/gdi.h"
#include "sdk/geometry.h"

namespace lm::palettekit {

// Host colour indexes of DrawLineRgb when no RGB value is given.
inline constexpr int32_t kHostBlack = 1;
inline constexpr int32_t kHostButtonFace = 3;

// A one-pixel line from `from` to `to` (the end point not drawn) in the RGB
// colour, or else in the host colour of `colourIndex` (1 black, 2 white,
// 3 button face, 4 button shadow); another index draws nothing. The pen the
// context held is selected back.
void DrawLineRgb(platform::HDC dc, Point16 from, Point16 to, const Rgb* rgb, int32_t colourIndex);
// Top, right, bottom and left edges, clockwise from the top-left corner.
void DrawRectFrame(platform::HDC dc, const Rect16& rect, const Rgb* rgb, int32_t colourIndex);
// The 3D frame of Draw3DFrame drawn with lines, one pass per pixel of
// thickness: bottom, right, top and left edges.
void Draw3DFrameDC(platform::HDC dc, Rect16 rect, int32_t thickness, bool inset, const Rgb* face);

}  // namespace lm::palettekit
