#include "sharing/share_request.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "macros_ids.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// The threads inside a WorkerRequests, once a scope. A list rather than
// thread-local storage: a module's thread-local block stays named in the
// threads' tables after the module is unloaded, where the leak check of the
// sanitizer build reads it at exit and fails.
std::mutex gWorkersLock;
std::vector<std::thread::id> gWorkers;

bool OnWorker() {
  const std::lock_guard lock(gWorkersLock);
  return std::find(gWorkers.begin(), gWorkers.end(), std::this_thread::get_id()) != gWorkers.end();
}

}  // namespace

WorkerRequests::WorkerRequests() {
  const std::lock_guard lock(gWorkersLock);
  gWorkers.push_back(std::this_thread::get_id());
}

WorkerRequests::~WorkerRequests() {
  const std::lock_guard lock(gWorkersLock);
  gWorkers.erase(std::find(gWorkers.begin(), gWorkers.end(), std::this_thread::get_id()));
}

platform::WebAnswer WatchedWebRequest(const platform::WebAddress& address, const std::string& path,
                                      const std::string* body, const std::string& agent) {
  using Clock = std::chrono::steady_clock;
  platform::WebLimits limits;
  if (OnWorker()) {
    return body != nullptr ? platform::WebPost(address, path, *body, agent, limits)
                           : platform::WebGet(address, path, agent, limits);
  }
  HostProcs& host = Host();
  host.BeginProgress(Text(kStrContactingServer));
  host.SetProgressRange(0, int32_t(limits.totalSeconds));
  // The bar moves with the seconds waited; each look is also the moment a
  // stop asked for is seen.
  const Clock::time_point start = Clock::now();
  int32_t shown = 0;
  limits.keepGoing = [&] {
    const auto waited = int32_t(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
    const int32_t steps = waited > shown ? waited - shown : 0;
    shown += steps;
    return host.UpdateProgress(steps) == 0;
  };
  platform::WebAnswer answer = body != nullptr ? platform::WebPost(address, path, *body, agent, limits)
                                               : platform::WebGet(address, path, agent, limits);
  host.EndProgress();
  return answer;
}

}  // namespace lm::macros
