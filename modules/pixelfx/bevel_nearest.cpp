// The nearest boundary pixel of every pixel of Bevel's work area.
#include "bevel_nearest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace lm::pixelfx {
namespace {

constexpr int32_t kLargestReach = 100;

struct Grid {
  int32_t w, h;
  const uint8_t* boundary;
  size_t At(int32_t row, int32_t column) const { return size_t(row) * size_t(w) + size_t(column); }
};

}  // namespace

// sqrt(dx² + dy²) as a float for 0..100 each way, kept for the module's life.
float CachedDistance(int32_t dx, int32_t dy) {
  static const std::vector<float> cache = [] {
    std::vector<float> c(size_t(kLargestReach + 1) * (kLargestReach + 1));
    for (int32_t y = 0; y <= kLargestReach; ++y)
      for (int32_t x = 0; x <= kLargestReach; ++x)
        c[size_t(y) * (kLargestReach + 1) + x] = float(std::sqrt(double(x * x + y * y)));
    return c;
  }();
  return cache[size_t(std::abs(dy)) * (kLargestReach + 1) + std::abs(dx)];
}

bool NearestBoundary(int32_t w, int32_t h, const uint8_t* boundary, int32_t reach, float* distance, int16_t* offsets) {
  const Grid m{w, h, boundary};
  const size_t n = size_t(w) * size_t(h);
  std::vector<int16_t> rows;
  try {
    rows.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  int16_t* nearestRow = rows.data();
  for (int32_t x = 0; x < m.w; ++x) {
    int32_t above = -1;
    for (int32_t y = 0; y < m.h; ++y) {
      if (m.boundary[m.At(y, x)] != 0) above = y;
      nearestRow[m.At(y, x)] = int16_t(above);
    }
    int32_t below = -1;
    for (int32_t y = m.h - 1; y >= 0; --y) {
      if (m.boundary[m.At(y, x)] != 0) below = y;
      const int32_t up = nearestRow[m.At(y, x)];
      const int32_t toUp = up >= 0 ? y - up : INT32_MAX, toDown = below >= 0 ? below - y : INT32_MAX;
      // Equally far above and below: the upper one comes first in row order.
      const int32_t pick = toUp <= toDown ? up : below;
      nearestRow[m.At(y, x)] = int16_t(std::min(toUp, toDown) < reach ? pick : -1);
    }
  }
  std::vector<int32_t> columns(size_t(m.w));
  std::vector<double> starts(size_t(m.w) + 1);
  const int64_t far = int64_t(reach) * reach;
  for (int32_t y = 0; y < m.h; ++y) {
    auto lift = [&](int32_t x) {
      const int64_t dy = y - nearestRow[m.At(y, x)];
      return double(dy * dy + int64_t(x) * x);
    };
    int32_t top = -1;
    for (int32_t x = 0; x < m.w; ++x) {
      if (nearestRow[m.At(y, x)] < 0) continue;
      double s = -HUGE_VAL;
      while (top >= 0) {
        s = (lift(x) - lift(columns[size_t(top)])) / (2.0 * (x - columns[size_t(top)]));
        if (s >= starts[size_t(top)]) break;
        --top;
      }
      ++top;
      columns[size_t(top)] = x;
      starts[size_t(top)] = top == 0 ? -HUGE_VAL : s;
    }
    if (top < 0) continue;
    starts[size_t(top) + 1] = HUGE_VAL;
    int32_t j = 0;
    for (int32_t x = 0; x < m.w; ++x) {
      while (starts[size_t(j) + 1] < x) ++j;
      int64_t best = INT64_MAX;
      int32_t bestRow = 0, bestColumn = 0;
      // The parabola whose stretch holds x, and those that meet it just there.
      for (int32_t i = j; i <= top && starts[size_t(i)] <= x; ++i) {
        const int32_t bx = columns[size_t(i)], by = nearestRow[m.At(y, bx)];
        const int64_t d2 = int64_t(x - bx) * (x - bx) + int64_t(y - by) * (y - by);
        if (d2 < best || (d2 == best && (by < bestRow || (by == bestRow && bx < bestColumn))))
          best = d2, bestRow = by, bestColumn = bx;
      }
      if (best >= far) continue;
      const size_t at = m.At(y, x);
      distance[at] = CachedDistance(bestColumn - x, y - bestRow);
      offsets[2 * at] = int16_t(bestColumn - x);
      offsets[2 * at + 1] = int16_t(y - bestRow);
    }
  }
  return true;
}

}  // namespace lm::pixelfx
