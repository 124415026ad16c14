// The directional ramp along one line of pixels: the step of pixel x is
// floor((x - start) n / length), the first step before the ramp and the
// last after it, counted down from N - 1 when reversed (r = N - 1).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace lm::gradient {

struct RampRow {
  double start, length;
  int32_t n, r;
  int32_t StepAt(double x) const {
    const double k = x - start, last = n - 1;
    // Without branches, so that a row of them is computed a few pixels at
    // a time; the quotient is at least 0, so truncation is its floor.
    return int32_t(k < 0 ? 0 : k >= length ? last : std::min(k * n / length, last));
  }
  uint8_t ValueAt(double x) const { return uint8_t(std::abs(StepAt(x) - r)); }
  // Pixels 0 .. width - 1 of `row`. Where a step spans a few pixels, each
  // pixel is worked out; where it spans many, the row is written as one run
  // per step (the step never falls as x grows): each run's end is guessed
  // from the ramp's slope and settled by StepAt itself, which keeps every
  // pixel what the rule gives it, and the step that ends a run begins the
  // next. A run costs about what 16 pixels worked out do.
  void Fill(uint8_t* row, int32_t width) const {
    if (length < 16.0 * n) {
      for (int32_t x = 0; x < width; ++x) row[x] = ValueAt(x);
      return;
    }
    int32_t step = width > 0 ? StepAt(0) : 0;
    for (int32_t x = 0; x < width;) {
      int32_t end = width, next = step;
      if (step < n - 1) {
        const double guess = std::ceil(start + double(step + 1) * length / n);
        end = int32_t(std::clamp<double>(guess, x + 1, width));
        while (end > x + 1 && StepAt(end - 1) > step) --end;
        while (end < width && (next = StepAt(end)) <= step) ++end;
      }
      std::memset(row + x, std::abs(step - r), size_t(end - x));
      x = end, step = next;
    }
  }
};

}  // namespace lm::gradient
