// The tool-data and registration operations of HostProcs.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {
void InstallToolDataOperations(HostProcs& procs);
}  // namespace lm::host
