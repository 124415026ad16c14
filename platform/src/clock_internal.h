// What the clock needs of the timers, and the timers of the clock.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::detail {

// The due time of the earliest timer due by `limit`, if any.
std::optional<uint64_t> NextTimerDue(uint64_t limit);
// Fires the earliest timer due by `now` and schedules its next period.
void FireEarliestTimer(uint64_t now);
// Moves the clock on by `ms` without firing anything.
void MoveClock(uint64_t ms);

}  // namespace platform::detail
