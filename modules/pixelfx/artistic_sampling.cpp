#include "artistic_sampling.h"

#include <algorithm>
#include <cstdlib>

namespace lm::pixelfx {
namespace {

// The walk of CollectLineSamples: one step along the major axis (rows when
// the line is steep, columns otherwise), a step along the minor one when
// the error term passes the major delta.
struct LineWalk {
  int32_t majorDelta, minorDelta, rowStep;
  bool steep;

  LineWalk(int32_t dx, int32_t dy)
      : majorDelta(std::abs(dy) >= dx ? std::abs(dy) : dx),
        minorDelta(std::abs(dy) >= dx ? dx : std::abs(dy)),
        rowStep(dy < 0 ? 1 : -1),
        steep(std::abs(dy) >= dx) {}

  // One step forward (sign 1) or backward (sign -1).
  void Step(int32_t sign, int32_t& column, int32_t& row, int64_t& e) const {
    int32_t& major = steep ? row : column;
    int32_t& minor = steep ? column : row;
    const int32_t minorSign = steep ? sign : sign * rowStep;
    major += steep ? sign * rowStep : sign;
    e += 2 * int64_t(minorDelta);
    if (e > majorDelta) {
      minor += minorSign;
      e -= 2 * int64_t(majorDelta);
    }
  }

  // The minor steps among the first m steps from an error term e0 in
  // (-majorDelta, majorDelta], which every step keeps it in: the one count
  // c with e0 + 2 minorDelta m - 2 majorDelta c in that interval.
  int64_t MinorSteps(int64_t e0, int64_t m) const {
    const int64_t a = e0 + 2 * int64_t(minorDelta) * m - majorDelta, b = 2 * int64_t(majorDelta);
    return a / b + (a % b > 0 ? 1 : 0);
  }

  // The pixel m steps forward of (x, y) with the error term starting at 0.
  void At(int32_t x, int32_t y, int64_t m, int64_t& column, int64_t& row) const {
    const int64_t c = MinorSteps(0, m);
    column = steep ? x + c : x + m;
    row = steep ? y + rowStep * m : y + rowStep * c;
  }
};

}  // namespace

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

void CollectLineWindow(const uint8_t* image, int32_t rowBytes, const Rect16& held, LineSamples* out, int32_t x,
                       int32_t y, int32_t dx, int32_t dy, int32_t width, int32_t height, const Rect16& area,
                       int32_t before, int32_t after) {
  const LineWalk walk(dx, dy);
  auto inside = [&](int64_t column, int64_t row) { return column >= 0 && column < width && row >= 0 && row < height; };
  auto inArea = [&](int32_t column, int32_t row) {
    return column >= area.left && column < area.right && row >= area.top && row < area.bottom;
  };
  auto store = [&](int32_t index, int32_t column, int32_t row) {
    out->samples[index] = {image[int64_t(row - held.top) * rowBytes + (column - held.left)], column, row};
  };
  // The forward walk's length: the first step that leaves the image (the
  // line is monotone in both axes, so it never comes back), found by halving.
  int64_t lo = 1, hi = int64_t(width) + height + 1;
  while (lo < hi) {
    const int64_t m = lo + (hi - lo) / 2;
    int64_t column = 0, row = 0;
    walk.At(x, y, m, column, row);
    if (inside(column, row)) {
      lo = m + 1;
    } else {
      hi = m;
    }
  }
  const int64_t forward = lo;
  // The error term the backward walk carries on with.
  int64_t e = 2 * int64_t(walk.minorDelta) * forward - 2 * int64_t(walk.majorDelta) * walk.MinorSteps(0, forward);

  // Forward from the start: the area's pixels are one run of indices, so
  // once past it only `after` more samples are wanted.
  out->middle = std::max(width, height);
  int32_t firstArea = -1, lastArea = -1;
  int32_t column = x, row = y, index = out->middle;
  int64_t ahead = 0;
  for (int64_t m = 0; m < forward; ++m) {
    const bool here = inArea(column, row);
    if (!here && lastArea >= 0 && index > lastArea + after) break;
    store(index, column, row);
    if (here) {
      if (firstArea < 0) firstArea = index;
      lastArea = index;
    }
    ++index;
    walk.Step(1, column, row, ahead);
  }
  out->last = index - 1;
  // Backward, as far as the first area pixel's window reaches.
  column = x;
  row = y;
  index = out->middle;
  for (;;) {
    walk.Step(-1, column, row, e);
    if (!inside(column, row)) break;
    const bool here = inArea(column, row);
    if (!here && firstArea >= 0 && index - 1 < firstArea - before) break;
    store(--index, column, row);
    if (here) firstArea = index;
  }
  out->first = std::min(index, out->middle);
  out->count = out->last - out->first + 1;
}

}  // namespace lm::pixelfx
