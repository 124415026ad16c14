#include "palettekit/checkerboard.h"

#include <cstring>

#include "shell/module_globals.h"

namespace lm::palettekit {

void DrawTransparencyCheckerboard(Offscreen* offscreen, const Rect16* rect) {
  OffscreenPixMap* map = Host().GetOffscreenPixMap(offscreen);
  uint8_t* base = map != nullptr ? Host().GetPixMapBaseAddress(map) : nullptr;
  if (base == nullptr) return;
  Rect32 bounds{};
  Host().GetPixMapBounds(map, &bounds);
  // A map need not start at (0, 0): the whole map is its bounds.
  const Rect32 area = rect != nullptr ? Rect32{rect->top, rect->left, rect->bottom, rect->right} : bounds;
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  const int32_t depth = Host().GetPixMapDepth(map), rowBytes = Host().GetPixMapRowBytes(map);
  if (width <= 0 || height <= 0 || width > Host().GetPixMapWidth(map) || height > Host().GetPixMapHeight(map)) return;
  if (area.top < bounds.top || area.left < bounds.left || area.bottom > bounds.bottom || area.right > bounds.right)
    return;
  if (depth < 8 || depth % 8 != 0) return;
  const int32_t pixelBytes = depth / 8;
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* line =
        base + int64_t(area.top - bounds.top + row) * rowBytes + int64_t(area.left - bounds.left) * pixelBytes;
    for (int32_t column = 0; column < width; ++column) {
      const uint8_t level = CheckerLevel(column, row, kCheckerDark, kCheckerLight);
      std::memset(line + int64_t(column) * pixelBytes, level, size_t(pixelBytes));
    }
  }
}

}  // namespace lm::palettekit
