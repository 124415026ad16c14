// Whole files written on a few threads beside the caller, each through the
// write road (WriteWholeFile). For a run that makes many independent files:
// the file system's work for one file (its temporary, its rename) overlaps
// the making of the next, which the caller goes on with meanwhile.
//
// The first write that fails stops the rest: the files queued after it are
// not written, and the caller learns of it at its next Write or at Finish.
// A file is either complete at its name or not there, as with any write of
// the road.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class StagedWrites {
 public:
  // `threads` 0: a few, fewer on a machine of few processors.
  explicit StagedWrites(size_t threads = 0);
  // Waits for the writes queued.
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // Queues `bytes` to become the file `target` (a host path); waits while
  // many files wait already. False, and nothing queued, once a write failed.
  bool Write(std::string target, std::vector<uint8_t> bytes);
  // Waits for every write queued: 0, or the errno of the first that failed;
  // after a failure every Write is refused.
  int Finish();
  // After a failure (Finish's answer): the files queued that were not
  // written, the one that failed first.
  const std::vector<std::string>& unwritten() const { return unwritten_; }

 private:
  struct Job {
    std::string target;
    std::vector<uint8_t> bytes;
  };
  void Work();

  size_t threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable queued_;   // a job or the end for the workers
  std::condition_variable drained_;  // room in the queue, or all done
  std::deque<Job> jobs_;
  size_t busy_ = 0;  // jobs taken and not yet written
  size_t idle_ = 0;  // writers waiting for jobs
  bool finishing_ = false;
  bool ending_ = false;
  int error_ = 0;
  std::vector<std::string> unwritten_;
};

}  // namespace platform
