// Document points to the view's pixels, as the host's view rectangles map
// them: one scale and the viewed page's origin, asked of the host once.
#pragma once

#include "sdk/geometry.h"

namespace lm::gradient {

struct PixelXYd {
  double x, y;
};

struct ViewMapping {
  double originV = 0, originH = 0;  // document points at view pixel (0, 0)
  double scale = 1;                 // view pixels a point
  PixelXYd ToPixel(double v, double h) const { return {(h - originH) * scale, (v - originV) * scale}; }
  double ToPointV(double y) const { return originV + y / scale; }
  double ToPointH(double x) const { return originH + x / scale; }
};

ViewMapping CurrentViewMapping();

}  // namespace lm::gradient
