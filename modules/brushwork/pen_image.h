// The current pen drawn over a whole image, for strokes whose pen is not a
// plain colour (a pattern or another ink): the stroke renderer lays each
// pixel's own pen colour through the coverage.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::brushwork {

struct PenImage {
  int16_t imageMode = kModeGray;  // the image's mode when it is grey, RGB, CMYK or Lab, else grey
  int32_t planeSize = 0;          // rows x columns
  int32_t rowBytes = 0;           // columns
  int16_t channelCount = 0;
  Rect16 bounds{};
  std::vector<uint8_t> pixels;  // the planes one after another

  // Plane p at the image's pixel (row, column).
  const uint8_t* At(int32_t plane, int32_t row, int32_t column) const {
    return pixels.data() + intptr_t(plane) * planeSize + intptr_t(row) * rowBytes + column;
  }
};

// Whether the current pen (fill) is an image rather than a plain colour.
bool PenIsImage();
bool FillIsImage();
// Draws the current pen (with `currentFill`, the current fill) over the
// image's bounds into `pen` (filled with 255 first); the first error of the
// host's drawing. On failure the buffer is left as far as it got.
int16_t BuildPenImage(const ImageDoc* image, PenImage& pen, bool currentFill = false);

}  // namespace lm::brushwork
