// Where a slide stands on the screen: the show rectangle a page is drawn into
// and the scale from page points to screen pixels in each direction.
#pragma once

#include <cstdint>

namespace lm::presenter {

struct ShowRect {
  int32_t width = 0;
  int32_t height = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
};

// Without `fit`: a page larger than the screen in either direction is scaled
// down by the smaller of the two ratios, its proportions kept; one smaller in
// either direction stands at 1:1; one of the screen's size fills it. With
// `fit` the show rectangle is the screen, each direction scaled on its own.
ShowRect ComputeShowRect(int32_t screenWidth, int32_t screenHeight, double pageWidth, double pageHeight, bool fit);

}  // namespace lm::presenter
