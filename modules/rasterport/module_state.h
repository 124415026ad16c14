// Module-wide state of the raster module, set and reset around requests on the
// user-interface thread.
#pragma once

#include <cstdint>

namespace lm::rasterport {

// While set, long operations poll the host's progress display for a cancel;
// cleared for the duration of requests that other modules drive by message.
extern uint8_t CancelPollingEnabled;
// 1 for the duration of an export by path.
extern int32_t ExportingByPath;

// Clears CancelPollingEnabled for one request.
class NoCancelPolling {
 public:
  NoCancelPolling() { CancelPollingEnabled = 0; }
  ~NoCancelPolling() { CancelPollingEnabled = 1; }
  NoCancelPolling(const NoCancelPolling&) = delete;
  NoCancelPolling& operator=(const NoCancelPolling&) = delete;
};

}  // namespace lm::rasterport
