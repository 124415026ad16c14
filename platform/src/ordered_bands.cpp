#include "platform/ordered_bands.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

class BandRing {
 public:
  explicit BandRing(const BandWork& work)
      : work_(work), slots_(std::max(1, work.slots)), ready_(size_t(slots_), false) {}

  void Run() {
    const int workers = std::max(0, std::min(work_.workers, work_.bands - 1));
    std::vector<std::thread> threads;
    try {
      for (int i = 0; i < workers; ++i) {
        try {
          threads.emplace_back([this, i] { Work(i); });
        } catch (const std::system_error&) {
          break;  // the threads made, and the caller, do the work
        }
      }
      Take(workers);
    } catch (...) {
      Fail(std::current_exception());
    }
    Stop();
    for (std::thread& thread : threads) thread.join();
    if (failure_ != nullptr) std::rethrow_exception(failure_);
  }

 private:
  // The caller's loop: each band in order, made here when nobody has taken it.
  void Take(int maker) {
    for (int32_t band = 0; band < work_.bands; ++band) {
      const int32_t slot = band % slots_;
      std::unique_lock lock(mutex_);
      while (!ready_[size_t(slot)]) {
        if (failure_ != nullptr) return;
        if (taken_ < work_.bands && taken_ < handedOn_ + slots_) {
          const int32_t mine = taken_++;
          lock.unlock();
          work_.make(mine, mine % slots_, maker);
          lock.lock();
          ready_[size_t(mine % slots_)] = true;
          continue;
        }
        changed_.wait(lock);
      }
      lock.unlock();
      work_.take(band, slot);
      lock.lock();
      ready_[size_t(slot)] = false;
      ++handedOn_;
      changed_.notify_all();
    }
  }

  void Work(int maker) {
    try {
      for (;;) {
        int32_t band;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return stop_ || taken_ >= work_.bands || taken_ < handedOn_ + slots_; });
          if (stop_ || taken_ >= work_.bands) return;
          band = taken_++;
        }
        work_.make(band, band % slots_, maker);
        std::lock_guard lock(mutex_);
        ready_[size_t(band % slots_)] = true;
        changed_.notify_all();
      }
    } catch (...) {
      Fail(std::current_exception());
    }
  }

  void Fail(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    if (failure_ == nullptr) failure_ = failure;
    stop_ = true;
    changed_.notify_all();
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }

  const BandWork& work_;
  const int32_t slots_;
  std::vector<bool> ready_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int32_t taken_ = 0, handedOn_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace

void RunOrderedBands(const BandWork& work) {
  if (work.bands <= 0) return;
  BandRing(work).Run();
}

int ProcessorsAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace platform
