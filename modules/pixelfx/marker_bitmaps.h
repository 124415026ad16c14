// The module's own bitmaps, as 16-colour bitmap resources: the markers of
// Levels' sliders (5 x 18 pixels: a bar with a pointed top, filled black
// for the black point, white for the white point or mid-gray for gamma, its
// top corners light gray), Color Range's tool strip and Curves' mode
// buttons and ramp markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::pixelfx {

inline constexpr const char* kBitmapResource = "BITMAP";
// 0 black, 1 white, 2 gamma: the bitmap's bytes (header, palette, rows).
std::vector<uint8_t> MarkerBitmap(size_t which);
// Color Range's strip of three sampling tools, 28 x 82 pixels, drawn
// enabled or grey (disabled).
std::vector<uint8_t> ColorRangeToolsBitmap(bool enabled);
// Curves' two mode buttons, 49 x 25 pixels: a curve through points on the
// left half, a pencil on the right, between black frames.
std::vector<uint8_t> CurvesModeBitmap();
// Curves' ramp marker, 14 x 12 pixels: an arrow along the ramp toward the
// light end, to the right for values (percent false), to the left for ink
// percentages.
std::vector<uint8_t> CurvesRampMarker(bool percent);

}  // namespace lm::pixelfx
