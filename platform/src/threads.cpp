// The waitable objects: one lock and one condition variable for all of them,
// so that a wait for several objects sees and takes them at one moment.
#include "platform/threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/clock.h"

namespace platform {
namespace {

// How long a wait sleeps at most before it reads the clock again: a manual
// clock moved by another thread ends a wait within this much real time.
constexpr uint64_t kWaitSliceMs = 20;

struct WaitDomain {
  std::mutex mutex;
  std::condition_variable changed;
};

WaitDomain& Domain() {
  static WaitDomain domain;
  return domain;
}

std::atomic<int> gRunningThreads{0};

}  // namespace

void Waitable::Change(const std::function<void()>& change) {
  WaitDomain& domain = Domain();
  {
    std::lock_guard lock(domain.mutex);
    change();
  }
  domain.changed.notify_all();
}

void Waitable::Read(const std::function<void()>& read) {
  std::lock_guard lock(Domain().mutex);
  read();
}

WaitResult WaitForAll(std::span<Waitable* const> objects, uint32_t timeoutMs) {
  if (objects.empty() || std::find(objects.begin(), objects.end(), nullptr) != objects.end())
    return WaitResult::kFailed;
  const std::thread::id self = std::this_thread::get_id();
  const uint64_t deadline = Now() + timeoutMs;
  WaitDomain& domain = Domain();
  std::unique_lock lock(domain.mutex);
  for (;;) {
    const bool ready = std::all_of(objects.begin(), objects.end(), [&](Waitable* o) { return o->ReadyFor(self); });
    if (ready) {
      for (Waitable* object : objects) object->TakeFor(self);
      return WaitResult::kSignaled;
    }
    const uint64_t now = Now();
    if (now >= deadline) return WaitResult::kTimedOut;
    domain.changed.wait_for(lock, std::chrono::milliseconds(std::min(deadline - now, kWaitSliceMs)));
  }
}

WaitResult WaitFor(Waitable& object, uint32_t timeoutMs) {
  Waitable* const one[] = {&object};
  return WaitForAll(one, timeoutMs);
}

void ManualResetEvent::Set() {
  Change([this] { set_ = true; });
}

void ManualResetEvent::Reset() {
  Change([this] { set_ = false; });
}

bool ManualResetEvent::IsSet() const {
  bool set = false;
  Read([&] { set = set_; });
  return set;
}

void Mutex::TakeFor(std::thread::id waiter) {
  owner_ = waiter;
  ++depth_;
}

bool Mutex::Unlock() {
  bool owned = false;
  Change([&] {
    owned = depth_ > 0 && owner_ == std::this_thread::get_id();
    if (owned && --depth_ == 0) owner_ = std::thread::id();
  });
  return owned;
}

bool Mutex::OwnedByCurrentThread() const {
  bool owned = false;
  Read([&] { owned = depth_ > 0 && owner_ == std::this_thread::get_id(); });
  return owned;
}

Thread::Thread(std::function<void()> body) {
  ++gRunningThreads;
  try {
    Start(std::move(body));
  } catch (...) {
    --gRunningThreads;
    throw;
  }
}

void Thread::Start(std::function<void()> body) {
  thread_ = std::thread([this, body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "thread ended by an exception: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "thread ended by an exception\n");
    }
    --gRunningThreads;
    Change([this] { finished_ = true; });
  });
}

Thread::~Thread() {
  if (thread_.joinable()) thread_.join();
}

bool Thread::Join(uint32_t timeoutMs) {
  if (WaitFor(*this, timeoutMs) != WaitResult::kSignaled) return false;
  if (thread_.joinable()) thread_.join();
  return true;
}

bool Thread::Finished() const {
  bool finished = false;
  Read([&] { finished = finished_; });
  return finished;
}

int RunningThreadCount() { return gRunningThreads.load(); }

void LowerCurrentThreadPriority() {
  // On Linux a thread's nice value is its own: raising it by one is the step
  // below normal, and it touches no other thread of the process.
  const id_t thread = id_t(::gettid());
  errno = 0;
  const int current = ::getpriority(PRIO_PROCESS, thread);
  if (current == -1 && errno != 0) return;
  ::setpriority(PRIO_PROCESS, thread, std::min(current + 1, 19));
}

bool PollUntil(uint32_t timeoutMs, const std::function<bool()>& done, uint32_t stepMs) {
  const uint64_t deadline = Now() + timeoutMs;
  for (;;) {
    if (done()) return true;
    const uint64_t now = Now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(deadline - now, stepMs)));
  }
}

}  // namespace platform
