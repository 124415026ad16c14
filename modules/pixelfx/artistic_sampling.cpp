#include "artistic_sampling.h"

#include <algorithm>
#include <cstdlib>

namespace lm::pixelfx {

void CollectLineSamples(const uint8_t* image, int32_t rowBytes, LineSamples* out, int32_t x, int32_t y, int32_t dx,
                        int32_t dy, int32_t width, int32_t height, int16_t downward) {
  const int32_t ady = std::abs(dy);
  const int32_t rowStep = dy < 0 ? 1 : -1;
  const bool steep = ady >= dx;
  // Both bounds are checked: the walk leaves the image on one side, and no
  // pixel outside it is ever read whatever the caller's `downward`.
  (void)downward;
  auto inside = [&](int32_t column, int32_t row) { return column >= 0 && column < width && row >= 0 && row < height; };
  auto store = [&](int32_t index, int32_t column, int32_t row) {
    out->samples[index] = {image[int64_t(row) * rowBytes + column], column, row};
  };
  out->middle = std::max(width, height);
  int32_t e = 0, column = x, row = y, index = out->middle;
  while (inside(column, row)) {
    store(index++, column, row);
    if (steep) {
      e += 2 * dx;
      row += rowStep;
      if (e > ady) {
        ++column;
        e -= 2 * ady;
      }
    } else {
      e += 2 * ady;
      ++column;
      if (e > dx) {
        row += rowStep;
        e -= 2 * dx;
      }
    }
  }
  out->last = index - 1;
  column = x;
  row = y;
  index = out->middle;
  for (;;) {
    if (steep) {
      row -= rowStep;
      e += 2 * dx;
      if (e > ady) {
        --column;
        e -= 2 * ady;
      }
    } else {
      --column;
      e += 2 * ady;
      if (e > dx) {
        row -= rowStep;
        e -= 2 * dx;
      }
    }
    if (!inside(column, row)) break;
    store(--index, column, row);
  }
  out->first = std::min(index, out->middle);
  out->count = out->last - out->first + 1;
}

}  // namespace lm::pixelfx
