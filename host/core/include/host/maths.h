// Fixed-point, geometry, matrix, colour and byte-order operations of the host.
// They keep no state, so they are plain functions stored into HostProcs when
// the host is built.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {

void InstallMathsProcs(HostProcs& procs);
void InstallByteOrderProcs(HostProcs& procs);

}  // namespace lm::host
