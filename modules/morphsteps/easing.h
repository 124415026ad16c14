// Step fractions: where the steps of a pair lie between its key objects,
// and the easing curves that crowd them towards either end.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"

namespace lm::morphsteps {

enum EasingType : int16_t {
  kEaseLinear = 1,
  kEaseIn = 3,
  kEaseOut = 4,
  kEaseFastEnds = 6,
  kEaseSlowEnds = 7,
};

// The fraction t of the range [lo, hi] after the easing of `type`.
Fixed EaseFraction(Fixed t, Fixed lo, Fixed hi, int16_t type);
Fixed EasingCurve(Fixed u, int16_t type);
// The percentages of the first and last of n steps spread evenly.
void DefaultStepRange(int16_t n, int16_t* first, int16_t* last);
int16_t IsDefaultStepRange(int16_t shapeCount, int16_t startPercent, int16_t endPercent);

}  // namespace lm::morphsteps
