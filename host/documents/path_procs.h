// How the path operations' source files fill HostProcs.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {

void InstallObjectPathProcs(HostProcs& procs);
void InstallTrackProcs(HostProcs& procs);

}  // namespace lm::host
