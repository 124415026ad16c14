#include "platform/threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "platform/clock.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(WaitForAllTest, TakesTheMutexOnlyTogetherWithTheEvent) {
  ManualResetEvent event;
  Mutex mutex;
  // The event is clear: the wait times out and leaves the mutex free for others.
  EXPECT_EQ(WaitForAll({&event, &mutex}, 30), WaitResult::kTimedOut);
  {
    bool otherTook = false;
    Thread other([&] { otherTook = mutex.Lock(0) && mutex.Unlock(); });
    ASSERT_TRUE(other.Join(2000));
    EXPECT_TRUE(otherTook);
  }
  // The event is set but another thread owns the mutex.
  event.Set();
  ManualResetEvent locked, release;
  Thread holder([&] {
    if (!mutex.Lock(1000)) return;
    locked.Set();
    WaitFor(release, 5000);
    mutex.Unlock();
  });
  ASSERT_EQ(WaitFor(locked, 2000), WaitResult::kSignaled);
  EXPECT_EQ(WaitForAll({&event, &mutex}, 30), WaitResult::kTimedOut);
  EXPECT_FALSE(mutex.OwnedByCurrentThread());
  // Once the holder lets go, both hold at one moment and the mutex is ours.
  release.Set();
  EXPECT_EQ(WaitForAll({&event, &mutex}, 2000), WaitResult::kSignaled);
  EXPECT_TRUE(mutex.OwnedByCurrentThread());
  EXPECT_TRUE(event.IsSet());  // a manual-reset event stays set
  EXPECT_TRUE(mutex.Unlock());
  ASSERT_TRUE(holder.Join(2000));

  EXPECT_EQ(WaitForAll({}, 0), WaitResult::kFailed);
  EXPECT_EQ(WaitForAll({&event, nullptr}, 0), WaitResult::kFailed);
}

TEST(WaitForAllTest, AWaiterWakesWhenAnotherThreadSetsTheEvent) {
  ManualResetEvent event;
  const auto start = Clock::now();
  Thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    event.Set();
  });
  EXPECT_EQ(WaitFor(event, 5000), WaitResult::kSignaled);
  EXPECT_LT(MsSince(start), 2000);
  ASSERT_TRUE(setter.Join(2000));
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_EQ(WaitFor(event, 0), WaitResult::kTimedOut);
}

TEST(WaitForAllTest, TimeOutsRunOnThePlatformClock) {
  UseManualClock(1000);
  ManualResetEvent never;
  std::atomic<int> result{-1};
  Thread waiter([&] { result = int(WaitFor(never, 60000)); });
  // A minute on a clock that stands still does not pass by itself...
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(result.load(), -1);
  // ...and passes as soon as the clock is moved past it.
  const auto start = Clock::now();
  AdvanceClock(60000);
  ASSERT_TRUE(waiter.Join(2000));
  EXPECT_EQ(result.load(), int(WaitResult::kTimedOut));
  EXPECT_LT(MsSince(start), 1000);
  SetClock({});
}

TEST(MutexTest, IsRecursiveAndOnlyItsOwnerReleasesIt) {
  Mutex mutex;
  ASSERT_TRUE(mutex.Lock(0));
  ASSERT_TRUE(mutex.Lock(0));
  bool foreignUnlock = true, foreignLock = true;
  Thread other([&] {
    foreignUnlock = mutex.Unlock();
    foreignLock = mutex.Lock(20);
  });
  ASSERT_TRUE(other.Join(2000));
  EXPECT_FALSE(foreignUnlock);
  EXPECT_FALSE(foreignLock);
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(mutex.OwnedByCurrentThread());  // taken twice, released once
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(mutex.OwnedByCurrentThread());
  EXPECT_FALSE(mutex.Unlock());
}

TEST(ThreadTest, JoinIsBoundedAndRunningThreadsAreCounted) {
  const int before = RunningThreadCount();
  ManualResetEvent go;
  Thread worker([&] { WaitFor(go, 5000); });
  EXPECT_EQ(RunningThreadCount(), before + 1);
  const auto start = Clock::now();
  EXPECT_FALSE(worker.Join(50));
  EXPECT_GE(MsSince(start), 40);
  EXPECT_FALSE(worker.Finished());
  go.Set();
  EXPECT_EQ(WaitFor(worker, 2000), WaitResult::kSignaled);
  EXPECT_TRUE(worker.Join(0));
  EXPECT_EQ(RunningThreadCount(), before);

  // An exception ends the body, not the process.
  Thread thrower([] { throw std::runtime_error("thrown on purpose by the test"); });
  EXPECT_TRUE(thrower.Join(2000));
  EXPECT_EQ(RunningThreadCount(), before);
}

TEST(ThreadTest, LoweringThePriorityTouchesOnlyTheCallingThread) {
  const int mine = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
  int before = 0, after = 0;
  Thread worker([&] {
    before = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
    LowerCurrentThreadPriority();
    after = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
  });
  ASSERT_TRUE(worker.Join(2000));
  EXPECT_EQ(after, std::min(before + 1, 19));
  EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(::gettid())), mine);
}

TEST(PollUntilTest, AnswersWhetherTheConditionCameInTime) {
  int calls = 0;
  EXPECT_TRUE(PollUntil(2000, [&] { return ++calls == 3; }));
  EXPECT_EQ(calls, 3);
  const auto start = Clock::now();
  EXPECT_FALSE(PollUntil(40, [] { return false; }));
  EXPECT_GE(MsSince(start), 35);
}

}  // namespace
}  // namespace platform
