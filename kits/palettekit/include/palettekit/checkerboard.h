// The grey checkerboard that shows where a picture is transparent, laid into
// an offscreen buffer (FillCheckerboard in shapes.h lays it into one plane
// under a mask).
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::palettekit {

inline constexpr uint8_t kCheckerDark = 212;
inline constexpr uint8_t kCheckerLight = 255;

// The checkerboard's 8-pixel squares: `even` where (x / 8 + y / 8) is even,
// `odd` elsewhere.
inline constexpr uint8_t CheckerLevel(int32_t x, int32_t y, uint8_t even, uint8_t odd) {
  return (x / 8 + y / 8) % 2 == 0 ? even : odd;
}

// Lays the checkerboard over `rect` of the offscreen's pixel map (in the
// map's own coordinates; null for the whole map), its first dark square at
// the rectangle's top-left corner; every byte of a pixel takes the level.
// Nothing is drawn when the rectangle is not wholly inside the map or its
// pixels are not whole bytes.
void DrawTransparencyCheckerboard(Offscreen* offscreen, const Rect16* rect);

}  // namespace lm::palettekit
