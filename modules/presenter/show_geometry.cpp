#include "show_geometry.h"

#include <algorithm>
#include <cmath>

namespace lm::presenter {

ShowRect ComputeShowRect(int32_t screenWidth, int32_t screenHeight, double pageWidth, double pageHeight, bool fit) {
  ShowRect show{screenWidth, screenHeight, 1.0, 1.0};
  if (!(pageWidth > 0) || !(pageHeight > 0)) return show;
  if (fit) {
    show.scaleX = screenWidth / pageWidth;
    show.scaleY = screenHeight / pageHeight;
    return show;
  }
  const int32_t width = int32_t(std::lround(pageWidth));
  const int32_t height = int32_t(std::lround(pageHeight));
  if (width > screenWidth || height > screenHeight) {
    const double scale = std::min(screenWidth / pageWidth, screenHeight / pageHeight);
    show.width = std::min<int32_t>(screenWidth, int32_t(std::lround(pageWidth * scale)));
    show.height = std::min<int32_t>(screenHeight, int32_t(std::lround(pageHeight * scale)));
    show.scaleX = show.scaleY = scale;
  } else if (width < screenWidth || height < screenHeight) {
    show.width = width;
    show.height = height;
  }
  return show;
}

}  // namespace lm::presenter
