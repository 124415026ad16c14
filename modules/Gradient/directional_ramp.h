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
    const double k = x - start;
    if (k < 0) return 0;
    if (k >= length) return n - 1;
    return int32_t(std::clamp<int64_t>(int64_t(std::floor(k * n / length)), 0, n - 1));
  }
  uint8_t ValueAt(double x) const { return uint8_t(std::abs(StepAt(x) - r)); }
  // Pixels 0 .. width - 1 of `row`. The step never falls as x grows, so
  // the row is written as one run per step: each run's end is guessed from
  // the ramp's slope and settled by StepAt itself, which keeps every pixel
  // what the rule gives it.
  void Fill(uint8_t* row, int32_t width) const {
    for (int32_t x = 0; x < width;) {
      const int32_t step = StepAt(x);
      int32_t end = width;
      if (step < n - 1) {
        const double guess = std::ceil(start + double(step + 1) * length / n);
        end = int32_t(std::clamp<double>(guess, x + 1, width));
        while (end > x + 1 && StepAt(end - 1) > step) --end;
        while (end < width && StepAt(end) <= step) ++end;
      }
      std::memset(row + x, std::abs(step - r), size_t(end - x));
      x = end;
    }
  }
};

}  // namespace lm::gradient
