// Timers on the platform's one injectable clock: tests move it with
// AdvanceClock and Sleep; the host may install its own time source.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/windows_types.h"

namespace platform {

// Timers run on the platform clock (platform/clock.h): AdvanceClock fires each
// timer as its due time is reached, in order of due time (then of creation).
// Fires the timers due by the clock now.
int RunDueTimers();

inline constexpr UINT USER_TIMER_MINIMUM = 10;
// With a window: its timer `id` (replacing one of the same id). Without: a
// new id is returned. Intervals below USER_TIMER_MINIMUM are raised to it.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT intervalMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
// Moves the manual clock on without running anything: timers that fell due
// fire on the next pump.
void Sleep(DWORD ms);

}  // namespace platform
