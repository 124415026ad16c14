// A request of the sharing client to its web service as the user sees it:
// the progress line says the server is being contacted, the user (or a play
// script's cancel) can stop it, and it ends within the platform's bounds
// (the connection within 10 seconds, the whole answer within 30).
#pragma once

#include <string>

#include "platform/web_requests.h"

namespace lm::macros {

// GET of `path` (body null) or POST of `*body`. On a worker thread (inside
// a WorkerRequests) the bounds hold but no progress is shown: only the
// user-interface thread talks to the host.
platform::WebAnswer WatchedWebRequest(const platform::WebAddress& address, const std::string& path,
                                      const std::string* body, const std::string& agent);

// While one lives, the requests its thread makes show no progress.
class WorkerRequests {
 public:
  WorkerRequests();
  ~WorkerRequests();
  WorkerRequests(const WorkerRequests&) = delete;
  WorkerRequests& operator=(const WorkerRequests&) = delete;
};

}  // namespace lm::macros
