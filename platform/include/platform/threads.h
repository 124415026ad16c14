// Threads and the kernel-object stand-ins that background work waits on:
// manual-reset events, mutexes and threads, each waitable alone or several at
// once ("all of them, together"). Every wait has a time-out in milliseconds
// on the platform clock (platform/clock.h): there is no endless wait, and a
// test that drives a manual clock ends the waits by moving it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <thread>

namespace platform {

enum class WaitResult { kSignaled, kTimedOut, kFailed };

class Waitable;
// Waits until every object is ready at one and the same moment and takes them
// all together: a mutex becomes the caller's, an event stays as it is. No
// object is taken while another is not ready, so two threads that each wait
// for a mutex and an event never hold the mutex while they wait. kFailed for
// an empty list or a null object.
WaitResult WaitForAll(std::span<Waitable* const> objects, uint32_t timeoutMs);
inline WaitResult WaitForAll(std::initializer_list<Waitable*> objects, uint32_t timeoutMs) {
  return WaitForAll(std::span<Waitable* const>(objects.begin(), objects.size()), timeoutMs);
}
WaitResult WaitFor(Waitable& object, uint32_t timeoutMs);

// Something a thread can wait for. All of them share one lock and one
// condition variable, which is what makes a wait for several at once atomic.
class Waitable {
 public:
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

 protected:
  Waitable() = default;
  ~Waitable() = default;
  // Runs `change` under the shared lock and wakes every waiter.
  static void Change(const std::function<void()>& change);
  // Runs `read` under the shared lock.
  static void Read(const std::function<void()>& read);

 private:
  friend WaitResult WaitForAll(std::span<Waitable* const> objects, uint32_t timeoutMs);
  // Both are called with the shared lock held.
  virtual bool ReadyFor(std::thread::id waiter) const = 0;
  virtual void TakeFor(std::thread::id) {}
};

// An event that stays set until it is reset.
class ManualResetEvent final : public Waitable {
 public:
  explicit ManualResetEvent(bool initiallySet = false) : set_(initiallySet) {}
  void Set();
  void Reset();
  bool IsSet() const;

 private:
  bool ReadyFor(std::thread::id) const override { return set_; }
  bool set_;
};

// Owned by one thread at a time, several times over by the same thread: each
// Lock or wait that took it is matched by one Unlock.
class Mutex final : public Waitable {
 public:
  Mutex() = default;
  bool Lock(uint32_t timeoutMs) { return WaitFor(*this, timeoutMs) == WaitResult::kSignaled; }
  // False when the calling thread does not own the mutex.
  bool Unlock();
  bool OwnedByCurrentThread() const;

 private:
  bool ReadyFor(std::thread::id waiter) const override { return depth_ == 0 || owner_ == waiter; }
  void TakeFor(std::thread::id waiter) override;
  std::thread::id owner_;
  uint32_t depth_ = 0;
};

// A thread running `body`; ready (for the waits above) once the body has
// returned. An exception that leaves the body is caught and reported on the
// standard error stream, never passed on. The constructor throws
// std::system_error when no thread can be made.
class Thread final : public Waitable {
 public:
  explicit Thread(std::function<void()> body);
  // Joins: a body ends by itself, since every wait in it is bounded.
  ~Thread();
  // True when the body returned within the time-out; the thread is joined.
  bool Join(uint32_t timeoutMs);
  bool Finished() const;
  std::thread::id id() const { return thread_.get_id(); }

 private:
  bool ReadyFor(std::thread::id) const override { return finished_; }
  void Start(std::function<void()> body);
  bool finished_ = false;
  std::thread thread_;
};

// Threads made through Thread whose bodies have started and not returned.
int RunningThreadCount();

// Lowers the calling thread's scheduling priority one step below normal.
void LowerCurrentThreadPriority();

// Calls `done` until it answers true or the time-out on the platform clock
// passes, sleeping up to `stepMs` between calls. For conditions nothing
// signals, such as a file that another process writes.
bool PollUntil(uint32_t timeoutMs, const std::function<bool()>& done, uint32_t stepMs = 5);

}  // namespace platform
