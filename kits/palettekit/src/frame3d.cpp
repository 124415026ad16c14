#include "palettekit/frame3d.h"

#include <algorithm>

namespace lm::palettekit {
namespace {

uint8_t Shift(uint8_t value, int32_t delta) { return uint8_t(std::clamp(int32_t(value) + delta, 0, 255)); }

FrameColour Shifted(const Rgb* face, int32_t delta, int32_t hostIndex) {
  FrameColour colour;
  if (face == nullptr) {
    colour.hostIndex = hostIndex;
    return colour;
  }
  colour.hasRgb = true;
  colour.rgb = {Shift(face->r, delta), Shift(face->g, delta), Shift(face->b, delta)};
  return colour;
}

int16_t S(int32_t value) { return int16_t(value); }

}  // namespace

FrameColour LightColour(const Rgb* face) { return Shifted(face, 50, kHostWhite); }
FrameColour DarkColour(const Rgb* face) { return Shifted(face, -50, kHostButtonShadow); }

void Draw3DFrame(const Rect16& r, int32_t thickness, bool inset, const Rgb* face, const FrameFill& fill) {
  const FrameColour light = LightColour(face), dark = DarkColour(face);
  const FrameColour& bottomRight = inset ? light : dark;
  const FrameColour& topLeft = inset ? dark : light;
  for (int32_t k = 0; k < thickness; ++k) {
    fill(Rect16{S(r.bottom - 1 - k), S(r.left + k), S(r.bottom - k), r.right}, bottomRight);
    fill(Rect16{S(r.top + k), S(r.right - 1 - k), r.bottom, S(r.right - k)}, bottomRight);
    fill(Rect16{S(r.top + k), r.left, S(r.top + 1 + k), S(r.right - k)}, topLeft);
    fill(Rect16{r.top, S(r.left + k), S(r.bottom - k), S(r.left + 1 + k)}, topLeft);
  }
}

}  // namespace lm::palettekit
