// Fills every HostProcs slot with a trap that names the operation, so that a
// module calling an operation the stand-in host does not offer yet fails
// loudly instead of jumping through a null pointer.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {
void FillNotOffered(HostProcs& procs);
}  // namespace lm::host
