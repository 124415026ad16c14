// Timers on an injectable clock. The built-in clock is a manual one that
// starts at 0 and moves only through AdvanceClock and Sleep, so tests decide
// when time passes; the host may install its own time source instead.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/windows_types.h"

namespace platform {

// Milliseconds, as the clock reports them.
uint64_t NowMs();
// Installs a time source; an empty function restores the manual clock.
void SetClock(std::function<uint64_t()> now);
// Moves the manual clock forward by `ms`, firing each timer as its due time is
// reached, in order of due time (then of creation); a timer that falls due
// more than once in the step fires each time.
void AdvanceClock(uint64_t ms);
// Fires the timers due by the clock now (any time source).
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
