// The bar graph of a histogram in a user-drawn item, as Threshold and Levels
// draw it: a black frame on white, one bar a column, counts above the
// histogram's ceiling cut.
#pragma once

#include <cstdint>

#include "image_histograms.h"

namespace lm::pixelfx {

// The frame (left - 1, top) to (right, bottom + 1); `width` columns from
// `left` with bars rising from `base` at most `height` pixels; column i
// shows level trunc(i x 255 / (width - 1)).
struct GraphArea {
  int32_t left, base, width, height;
};
void DrawHistogramBars(void* dc, const Rect16& item, const GraphArea& area, const HistogramRecord& histogram);

}  // namespace lm::pixelfx
