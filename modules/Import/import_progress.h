// The progress display of an import run through the host's Status suite,
// with a throttle on steps, and the percent value the filter callback
// reports as its progress count.
#pragma once

#include <cstdint>

namespace lm::import {

enum ProgressPhase : int32_t {
  kProgressStart = 0,
  kProgressStep = 1,
  kProgressPoll = 2,  // 1 when the user asked to stop (the request is acknowledged)
  kProgressEnd = 3,
};

// Nothing, and 0, while the Status suite is not held.
uint8_t ImportProgress(int32_t phase, const char* text, int16_t count, int16_t total);

// The position the filter callback reports, from its scale mode and values.
double PercentValue(int32_t useScale, double a, double b, double c, double d, double e, double f);

}  // namespace lm::import
