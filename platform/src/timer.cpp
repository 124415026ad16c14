// Timers on the injectable clock.
#include <algorithm>
#include <optional>
#include <vector>

#include "clock_internal.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "window_internal.h"

namespace platform {
namespace {

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  uint64_t due;
  uint64_t order;
};

struct TimerState {
  std::vector<Timer> timers;
  UINT_PTR nextId = 1;
  uint64_t nextOrder = 0;
};

TimerState& Timers() {
  static TimerState state;
  return state;
}

// The earliest due timer by `limit`, ties by creation; null if none.
Timer* Earliest(uint64_t limit, HWND filter) {
  Timer* best = nullptr;
  for (Timer& t : Timers().timers) {
    if (t.due > limit) continue;
    if (filter != nullptr && t.window != filter && !IsChild(filter, t.window)) continue;
    if (best == nullptr || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  return best;
}

void Fire(const Timer& t, uint64_t now) {
  if (t.proc != nullptr) {
    t.proc(t.window, WM_TIMER, t.id, DWORD(now));
  } else {
    SendMessageA(t.window, WM_TIMER, t.id, 0);
  }
}

}  // namespace

namespace detail {

void ResetTimers() { Timers() = TimerState{}; }

void ForgetWindowTimers(HWND window) {
  std::erase_if(Timers().timers, [window](const Timer& t) { return t.window == window; });
}

bool TakeDueTimer(HWND filter, bool remove, MSG* out) {
  const uint64_t now = Now();
  Timer* t = Earliest(now, filter);
  if (t == nullptr) return false;
  *out = MSG{t->window, WM_TIMER, t->id, LPARAM(reinterpret_cast<uintptr_t>(t->proc)), DWORD(now), User().cursor};
  // One WM_TIMER stands for every period that passed: timers do not pile up.
  if (remove) t->due = now + t->interval;
  return true;
}

}  // namespace detail

int RunDueTimers() {
  int fired = 0;
  const uint64_t now = Now();
  // Each timer fires at most once per call, so a handler cannot keep it going.
  std::vector<std::pair<HWND, UINT_PTR>> done;
  for (;;) {
    Timer* t = nullptr;
    for (Timer& candidate : Timers().timers) {
      if (candidate.due > now) continue;
      if (std::find(done.begin(), done.end(), std::pair{candidate.window, candidate.id}) != done.end()) continue;
      if (t == nullptr || candidate.due < t->due || (candidate.due == t->due && candidate.order < t->order))
        t = &candidate;
    }
    if (t == nullptr) return fired;
    t->due = now + t->interval;
    done.emplace_back(t->window, t->id);
    const Timer copy = *t;
    Fire(copy, now);
    ++fired;
  }
}

namespace detail {

std::optional<uint64_t> NextTimerDue(uint64_t limit) {
  const Timer* t = Earliest(limit, nullptr);
  return t ? std::optional<uint64_t>(t->due) : std::nullopt;
}

void FireEarliestTimer(uint64_t now) {
  Timer* t = Earliest(now, nullptr);
  if (t == nullptr) return;
  t->due = now + t->interval;
  const Timer copy = *t;
  Fire(copy, now);
}

}  // namespace detail

void Sleep(DWORD ms) { detail::MoveClock(ms); }

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT intervalMs, TIMERPROC proc) {
  if (window != nullptr && !IsWindow(window)) return 0;
  if (window == nullptr && proc == nullptr) return 0;
  auto& state = Timers();
  const UINT interval = std::max(intervalMs, USER_TIMER_MINIMUM);
  if (window == nullptr) id = state.nextId++;
  for (Timer& t : state.timers) {
    if (t.window == window && t.id == id) {
      t.interval = interval;
      t.proc = proc;
      t.due = Now() + interval;
      return window == nullptr ? id : 1;
    }
  }
  state.timers.push_back({window, id, interval, proc, Now() + interval, state.nextOrder++});
  return window == nullptr ? id : (id == 0 ? 1 : id);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  const size_t removed =
      std::erase_if(Timers().timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  return removed != 0;
}

}  // namespace platform
