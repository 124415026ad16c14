// The one clock of the platform layer: tick counts, timers and the C clock and
// time calls all read it, so a test that moves it moves all of them together.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "platform/system_types.h"

namespace platform {

// Milliseconds since an arbitrary start.
uint64_t Now();

// Installs the source of Now() (the host passes its own clock so the platform
// and the host loop agree); an empty function restores the system's monotonic
// clock. Any offset from AdvanceClock is dropped.
void SetClock(std::function<uint64_t()> source);
// A clock that stands still at `startMs` until AdvanceClock moves it.
void UseManualClock(uint64_t startMs = 0);
// Moves Now() forward by `ms` whatever the source.
void AdvanceClock(uint64_t ms);
// The calendar time, in seconds since 1970, at Now() == 0. Defaults so that the
// system clock gives the real date.
void SetClockEpoch(int64_t secondsAtZero);

DWORD GetTickCount();
uint64_t GetTickCount64();
// The C library's calls on the platform clock (clock() in CLOCKS_PER_SEC).
std::clock_t clock();
std::time_t time(std::time_t* out);
// The platform clock's calendar time in UTC, to the millisecond.
void GetSystemTime(SYSTEMTIME* out);

}  // namespace platform
