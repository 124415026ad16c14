// The window statistics of the neighbourhood filters (neighbourhood_kernels.h).
#include "neighbourhood_kernels.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lm::pixelfx {
namespace {

const uint8_t* SourceAt(const WindowPlane& p, int32_t row, int32_t column) {
  return p.source + intptr_t(row) * p.sourceRowBytes + column;
}

// The extreme of `count` bytes `step` apart, the scan ending at `stop`.
template <typename Better>
uint8_t ExtremeOf(const uint8_t* first, intptr_t step, int32_t count, uint8_t stop, Better better) {
  uint8_t best = first[0];
  for (int32_t k = 1; k < count && best != stop; ++k) {
    const uint8_t v = first[intptr_t(k) * step];
    if (better(v, best)) best = v;
  }
  return best;
}

template <typename Better>
void WindowExtreme(const WindowPlane& p, uint8_t* work, uint8_t stop, Better better) {
  const int32_t r = p.radius, side = 2 * r + 1;
  // Each window's scan begins at its centre, where the extreme is most often found.
  for (int32_t row = -r; row < p.rows + r; ++row) {
    uint8_t* line = work + intptr_t(row + r) * p.columns;
    for (int32_t x = 0; x < p.columns; ++x) {
      const uint8_t* at = SourceAt(p, row, x);
      uint8_t best = at[0];
      for (int32_t k = 1; k <= r && best != stop; ++k) {
        if (better(at[-k], best)) best = at[-k];
        if (better(at[k], best)) best = at[k];
      }
      line[x] = best;
    }
  }
  for (int32_t y = 0; y < p.rows; ++y) {
    uint8_t* out = p.destination + intptr_t(y) * p.destinationRowBytes;
    for (int32_t x = 0; x < p.columns; ++x)
      out[x] = ExtremeOf(work + intptr_t(y) * p.columns + x, p.columns, side, stop, better);
  }
}

// A 256-level histogram of the window with its median: `below` counts the
// values under `median`, and the median is the level where the running
// count passes the middle rank.
struct SlidingMedian {
  std::array<int32_t, 256> counts{};
  int32_t median = 0;
  int32_t below = 0;
  int32_t middle = 0;  // the rank of the median, from 0

  void Add(uint8_t v) {
    ++counts[v];
    if (v < median) ++below;
  }
  void Remove(uint8_t v) {
    --counts[v];
    if (v < median) --below;
  }
  uint8_t Settle() {
    while (below > middle) below -= counts[--median];
    while (below + counts[size_t(median)] <= middle) below += counts[size_t(median++)];
    return uint8_t(median);
  }
};

}  // namespace

void WindowMaximum(const WindowPlane& plane, uint8_t* work) {
  WindowExtreme(plane, work, 255, [](uint8_t a, uint8_t b) { return a > b; });
}

void WindowMinimum(const WindowPlane& plane, uint8_t* work) {
  WindowExtreme(plane, work, 0, [](uint8_t a, uint8_t b) { return a < b; });
}

void WindowAverage(const WindowPlane& p) {
  const int32_t r = p.radius, side = 2 * r + 1, size = side * side;
  for (int32_t y = 0; y < p.rows; ++y) {
    int32_t sum = 0;
    for (int32_t dy = -r; dy <= r; ++dy)
      for (int32_t dx = -r; dx <= r; ++dx) sum += *SourceAt(p, y + dy, dx);
    uint8_t* out = p.destination + intptr_t(y) * p.destinationRowBytes;
    for (int32_t x = 0; x < p.columns; ++x) {
      out[x] = uint8_t(sum / size);
      if (x + 1 == p.columns) break;
      for (int32_t dy = -r; dy <= r; ++dy) sum += *SourceAt(p, y + dy, x + r + 1) - *SourceAt(p, y + dy, x - r);
    }
  }
}

void WindowMedian(const WindowPlane& p, int32_t onlyBeyond) {
  const int32_t r = p.radius, side = 2 * r + 1;
  for (int32_t y = 0; y < p.rows; ++y) {
    SlidingMedian window;
    window.middle = side * side / 2;
    for (int32_t dy = -r; dy <= r; ++dy)
      for (int32_t dx = -r; dx <= r; ++dx) window.Add(*SourceAt(p, y + dy, dx));
    uint8_t* out = p.destination + intptr_t(y) * p.destinationRowBytes;
    for (int32_t x = 0; x < p.columns; ++x) {
      const uint8_t median = window.Settle();
      if (onlyBeyond < 0 || std::abs(*SourceAt(p, y, x) - median) > onlyBeyond) out[x] = median;
      if (x + 1 == p.columns) break;
      for (int32_t dy = -r; dy <= r; ++dy) {
        window.Remove(*SourceAt(p, y + dy, x - r));
        window.Add(*SourceAt(p, y + dy, x + r + 1));
      }
    }
  }
}

}  // namespace lm::pixelfx
