// The statistics of the square window of side 2r + 1 around each pixel of
// one plane: the largest, the smallest, the truncated mean and the exact
// median, and the median laid only where the pixel strays from it. The
// source addresses the input pixel under the first output pixel, with r
// pixels of input around the whole rectangle.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

struct WindowPlane {
  const uint8_t* source;
  int32_t sourceRowBytes;
  uint8_t* destination;
  int32_t destinationRowBytes;
  int32_t rows;
  int32_t columns;
  int32_t radius;
};

// Separable: the rows' extremes into `work` (columns x (rows + 2r) bytes),
// then the columns' extremes of those; a scan stops at the extreme level.
void WindowMaximum(const WindowPlane& plane, uint8_t* work);
void WindowMinimum(const WindowPlane& plane, uint8_t* work);
// The sum of the window divided by its size, truncated; a running sum along each row.
void WindowAverage(const WindowPlane& plane);
// The middle value of the window, from a 256-level histogram slid along
// each row; with `onlyBeyond` 0 or more, a pixel is written only where it
// differs from the median by more than that (the others keep the output's
// value).
void WindowMedian(const WindowPlane& plane, int32_t onlyBeyond = -1);

}  // namespace lm::pixelfx
