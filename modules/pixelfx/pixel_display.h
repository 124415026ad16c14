// Pixel maps drawn into a dialog's user-drawn item, pixel for pixel: grey
// (one byte a pixel), RGB or Lab (three interleaved bytes, Lab shown
// through the host's image mode conversion).
#pragma once

#include <cstdint>

namespace lm::pixelfx {

struct PixelMapView {
  const uint8_t* pixels;
  int32_t rows, columns, rowBytes;
  int16_t imageMode;  // kModeGray, kModeRGB or kModeLab
};
void DisplayPixelMap(void* dc, const PixelMapView& map, int32_t top, int32_t left);

}  // namespace lm::pixelfx
