// The processor time of the calling thread, for tests that bound the cost of
// work: unlike a wall clock, it does not move with other processes' load.
#pragma once

#include <ctime>

namespace lm::testing {

// The processor time this thread has used, in milliseconds.
inline double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace lm::testing
