#include "slide_picture.h"

#include "sdk/image_records.h"
#include "shell/module_globals.h"

namespace lm::presenter {

int32_t RenderSlidePicture(PageRef page, int32_t width, int32_t height, bool antialias, Fixed scale,
                           std::vector<uint8_t>& rgb) {
  rgb.assign(size_t(width) * size_t(height) * 3, 0xFF);
  PixelMap map{};
  map.version = 1;
  map.bounds = {0, 0, height, width};
  map.imageMode = kModeRGB;
  map.rowBytes = width * 3;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = rgb.data();
  return Host().RenderToPixelMap(page, &map, nullptr, antialias ? 1 : 0, scale);
}

}  // namespace lm::presenter
