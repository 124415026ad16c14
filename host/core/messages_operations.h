// The listener, proc-record and task operations of HostProcs.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {
void InstallListenerOperations(HostProcs& procs);
void InstallTaskOperations(HostProcs& procs);

// Requests beyond this are taken for a wrong size (a negative number passed on).
inline constexpr uint32_t kMaxRecordDataSize = 64u << 20;
}  // namespace lm::host
