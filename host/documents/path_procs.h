// How the path operations' source files fill HostProcs.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {

void InstallObjectPathProcs(HostProcs& procs);
class Host;
// The track suite (sdk/services/track_suite.h).
void PublishTrackSuite(Host& host);

}  // namespace lm::host
