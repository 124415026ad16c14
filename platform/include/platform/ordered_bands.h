// Work cut into bands that threads make ahead and the caller takes in order:
// a ring of `slots` places, band i in place i % slots, no band made more than
// `slots` ahead of the one the caller takes. The caller makes bands itself
// while the next one is not ready (on a busy machine the threads may get no
// processor soon), so the work ends with any number of threads, none too.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

struct BandWork {
  int32_t bands = 0;
  int32_t slots = 2;
  int workers = 0;  // threads besides the caller
  // Fills place `slot` with band `band`; called on any thread, `maker` from 0
  // (the threads) to `workers` (the caller), one band at a time for each.
  std::function<void(int32_t band, int32_t slot, int maker)> make;
  // Takes band `band` from place `slot`; called on the caller's thread, in order.
  std::function<void(int32_t band, int32_t slot)> take;
};

// Runs the work; an exception of a `make` or a `take` ends it (the threads
// stop after the band they are making) and is thrown on to the caller.
void RunOrderedBands(const BandWork& work);

// The processors this process may run on (at least 1).
int ProcessorsAllowed();

}  // namespace platform
