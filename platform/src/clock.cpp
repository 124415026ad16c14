// The platform clock: a replaceable source plus an offset that tests advance.
#include "platform/clock.h"

#include "clock_internal.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

uint64_t SystemMs() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t SystemEpochAtZero() {
  using namespace std::chrono;
  const int64_t wallMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return (wallMs - int64_t(SystemMs())) / 1000;
}

struct ClockState {
  std::mutex mutex;
  std::function<uint64_t()> source;
  uint64_t offset = 0;
  int64_t epoch = SystemEpochAtZero();
};

ClockState& SharedClockState() {
  static ClockState state;
  return state;
}

// The clock's epoch: the wall-clock second its zero stands for.
int64_t Epoch() {
  ClockState& state = SharedClockState();
  std::lock_guard lock(state.mutex);
  return state.epoch;
}

}  // namespace

uint64_t Now() {
  ClockState& state = SharedClockState();
  std::lock_guard lock(state.mutex);
  return (state.source ? state.source() : SystemMs()) + state.offset;
}

void SetClock(std::function<uint64_t()> source) {
  ClockState& state = SharedClockState();
  std::lock_guard lock(state.mutex);
  state.source = std::move(source);
  state.offset = 0;
}

void UseManualClock(uint64_t startMs) {
  SetClock([startMs] { return startMs; });
}

namespace detail {
void MoveClock(uint64_t ms) {
  ClockState& state = SharedClockState();
  std::lock_guard lock(state.mutex);
  state.offset += ms;
}
}  // namespace detail

void AdvanceClock(uint64_t ms) {
  // Step through the timers that fall due on the way, each at its own time.
  const uint64_t target = Now() + ms;
  while (const auto due = detail::NextTimerDue(target)) {
    const uint64_t now = Now();
    if (*due > now) detail::MoveClock(*due - now);
    detail::FireEarliestTimer(Now());
  }
  const uint64_t now = Now();
  if (target > now) detail::MoveClock(target - now);
}

void SetClockEpoch(int64_t secondsAtZero) {
  ClockState& state = SharedClockState();
  std::lock_guard lock(state.mutex);
  state.epoch = secondsAtZero;
}

DWORD GetTickCount() { return DWORD(Now()); }

uint64_t GetTickCount64() { return Now(); }

std::clock_t clock() { return std::clock_t(Now() * (CLOCKS_PER_SEC / 1000)); }

std::time_t time(std::time_t* out) {
  const int64_t epoch = Epoch();
  const std::time_t now = std::time_t(epoch + int64_t(Now() / 1000));
  if (out != nullptr) *out = now;
  return now;
}

void GetSystemTime(SYSTEMTIME* out) {
  if (out == nullptr) return;
  const int64_t epoch = Epoch();
  const uint64_t now = Now();
  const std::time_t seconds = std::time_t(epoch + int64_t(now / 1000));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  *out = SYSTEMTIME{WORD(utc.tm_year + 1900), WORD(utc.tm_mon + 1), WORD(utc.tm_wday), WORD(utc.tm_mday),
                    WORD(utc.tm_hour),        WORD(utc.tm_min),     WORD(utc.tm_sec),  WORD(now % 1000)};
}

}  // namespace platform
