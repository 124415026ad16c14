// The host's operations for playing in the document's view: waiting on the
// host's clock (WaitMilliseconds) and drawing the page at once (RedrawNow).
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {

void InstallPlaybackProcs(HostProcs& procs);

}  // namespace lm::host
