// Raised and sunken 3D frames: the light and dark colours of a face colour
// and the strips that draw the frame, one pass per pixel of thickness.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/geometry.h"

namespace lm::palettekit {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Host colour indexes that stand in when no face colour is given.
inline constexpr int32_t kHostWhite = 2;
inline constexpr int32_t kHostButtonShadow = 4;

// A frame colour: an RGB value, or a host colour index when `hasRgb` is false.
struct FrameColour {
  bool hasRgb = false;
  Rgb rgb;
  int32_t hostIndex = 0;
};

// Light = face + 50, dark = face - 50, each component kept within 0 ... 255
// (a light face stays light instead of wrapping round to a dark one).
FrameColour LightColour(const Rgb* face);
FrameColour DarkColour(const Rgb* face);

// Fills one strip of the frame.
using FrameFill = std::function<void(const Rect16& strip, const FrameColour& colour)>;

// For pass k = 0 ... thickness - 1: the bottom, right, top and left strips,
// in that order. Inset: bottom and right light, top and left dark; raised:
// the reverse.
void Draw3DFrame(const Rect16& rect, int32_t thickness, bool inset, const Rgb* face, const FrameFill& fill);

}  // namespace lm::palettekit
