#include "platform/staged_writes.h"

#include <pthread.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/ordered_bands.h"
#include "platform/staged_file.h"

namespace platform {
namespace {

// Files of one folder take turns in the file system for their names (its
// lock on the folder): a third thread wrote 16,000 files into one folder no
// faster than two (medians of 7 alternated runs 1.89 s and 2.00 s, each
// side's runs spread over 0.4 s and more).
constexpr size_t kMostThreads = 2;
// Enough waiting files to keep the threads busy, few enough that the bytes
// waiting stay small beside the run's own.
constexpr size_t kWaitingPerThread = 64;
// The files that wake a writer.
constexpr size_t kBatch = 16;

size_t DefaultThreads() {
  // One processor is the caller's.
  return std::clamp<size_t>(size_t(std::max(ProcessorsAllowed() - 1, 1)), 1, kMostThreads);
}

}  // namespace

StagedWrites::StagedWrites(size_t threads) : threads_(threads != 0 ? threads : DefaultThreads()) {}

StagedWrites::~StagedWrites() {
  Finish();
  {
    std::lock_guard hold(mutex_);
    ending_ = true;
  }
  queued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool StagedWrites::Write(std::string target, std::vector<uint8_t> bytes) {
  std::unique_lock hold(mutex_);
  if (workers_.size() < threads_) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // No thread to be had: the caller writes the file itself.
      if (workers_.empty()) {
        hold.unlock();
        const int error =
            WriteWholeFile(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        hold.lock();
        if (error != 0 && error_ == 0) {
          error_ = error;
          unwritten_.push_back(target);
        }
        return error_ == 0;
      }
      threads_ = workers_.size();
    }
  }
  drained_.wait(hold, [this] { return error_ != 0 || jobs_.size() < threads_ * kWaitingPerThread; });
  if (error_ != 0) return false;
  jobs_.push_back({std::move(target), std::move(bytes)});
  // A writer is woken for a batch of files, not for each: each wake-up may
  // take the caller's processor from it for a while.
  const bool wake = idle_ > 0 && jobs_.size() >= kBatch;
  hold.unlock();
  if (wake) queued_.notify_one();
  return true;
}

int StagedWrites::Finish() {
  std::unique_lock hold(mutex_);
  finishing_ = true;
  queued_.notify_all();
  drained_.wait(hold, [this] { return jobs_.empty() && busy_ == 0; });
  finishing_ = false;
  return error_;
}

void StagedWrites::Work() {
  ::pthread_setname_np(::pthread_self(), "staged writes");
  std::unique_lock hold(mutex_);
  for (;;) {
    ++idle_;
    queued_.wait(hold, [this] { return ending_ || jobs_.size() >= (finishing_ ? 1 : kBatch); });
    --idle_;
    if (jobs_.empty()) return;
    // The files that wait are written one after the other, the queue read
    // again after each, until it is empty.
    while (!jobs_.empty()) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
      hold.unlock();
      const int error = WriteWholeFile(
          job.target, std::string_view(reinterpret_cast<const char*>(job.bytes.data()), job.bytes.size()));
      hold.lock();
      --busy_;
      if (error != 0) {
        if (error_ == 0) error_ = error;
        // The files after a failed one are not written.
        unwritten_.push_back(std::move(job.target));
        for (Job& dropped : jobs_) unwritten_.push_back(std::move(dropped.target));
        jobs_.clear();
      }
      drained_.notify_all();
    }
  }
}

}  // namespace platform
