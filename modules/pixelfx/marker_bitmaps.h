// The markers of Levels' sliders as 16-colour bitmap resources of 5 x 18
// pixels: a bar with a pointed top, filled black (the black point), white
// (the white point) or mid-gray (gamma), its top corners light gray.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::pixelfx {

inline constexpr const char* kBitmapResource = "BITMAP";
// 0 black, 1 white, 2 gamma: the bitmap's bytes (header, palette, rows).
std::vector<uint8_t> MarkerBitmap(size_t which);

}  // namespace lm::pixelfx
