// The inner sum of Radial Blur: the samples of one pixel's arc about the
// centre, each the truncated rotation of the pixel by one of the arc's
// angles, those inside the image summed.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::pixelfx {

// The pixels `held` (whole-image coordinates, `rowBytes` a row) of an image
// of columns x rows, and the centre the arcs turn about.
struct ArcPixels {
  const uint8_t* pixels;
  int32_t rowBytes;
  Rect16 held;
  uint32_t columns, rows;
  double centreH, centreV;
};

// The average (sum / count, 0 when no sample is inside the image) over the
// `count` angles of `cosines` and `sines`, for the pixel at (h, v) from the
// centre: sample (trunc(centreH + h cos - v sin), trunc(centreV + h sin +
// v cos)). `held` must hold every such sample inside the image.
using ArcAverage = uint8_t (*)(const ArcPixels& p, const double* cosines, const double* sines, int32_t count, double h,
                               double v);

// The fastest form this processor runs; every form gives the same values.
ArcAverage ChooseArcAverage();

// The plain form, one angle after the other.
uint8_t PlainArcAverage(const ArcPixels& p, const double* cosines, const double* sines, int32_t count, double h,
                        double v);

}  // namespace lm::pixelfx
