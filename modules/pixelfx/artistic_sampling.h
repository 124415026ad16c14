// The sampling routines of the cell and line filters: the pixels of one
// digital straight line across the whole image.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::pixelfx {

struct LineSample {
  uint8_t value;
  int32_t column;
  int32_t row;
};

// One traced line: samples[first..last] in order of travel, the starting
// pixel at `middle`.
struct LineSamples {
  int32_t count;
  int32_t first;
  int32_t last;
  int32_t middle;
  LineSample* samples;
};

// Fills `out` with every pixel of the digital straight line through (x, y)
// of direction (dx >= 0, dy positive upward), from one border of the
// width x height image to the other: forward the column grows and the row
// steps down when dy < 0 (up otherwise), backward the opposite, the error
// term carried on from the forward walk. `downward` says which way the
// forward walk leaves the image (nonzero: at the bottom). The starting pixel
// lies inside the image; `out->samples` holds room for
// 2 x max(width, height) + 2 samples.
void CollectLineSamples(const uint8_t* image, int32_t rowBytes, LineSamples* out, int32_t x, int32_t y, int32_t dx,
                        int32_t dy, int32_t width, int32_t height, int16_t downward);

// The same line, but only the stretch a running window of `before` samples
// behind and `after` ahead needs for the line's pixels inside `area`, which
// holds (x, y): those pixels and the window's reach on both sides, cut where
// the line leaves the image. samples[first..last] hold exactly what
// CollectLineSamples puts at those indices (same `middle`), so averages over
// them are the same for every pixel of `area`, at a cost that follows the
// stretch, not the line. `image` holds only the pixels of `held` (whole-image
// coordinates), which must cover `area` grown by max(before, after).
void CollectLineWindow(const uint8_t* image, int32_t rowBytes, const Rect16& held, LineSamples* out, int32_t x,
                       int32_t y, int32_t dx, int32_t dy, int32_t width, int32_t height, const Rect16& area,
                       int32_t before, int32_t after);

}  // namespace lm::pixelfx
