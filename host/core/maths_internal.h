// The parts of the maths operations, installed one file at a time.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {

void InstallFixedProcs(HostProcs& procs);
void InstallRectProcs(HostProcs& procs);
void InstallMatrixProcs(HostProcs& procs);
void InstallColorProcs(HostProcs& procs);
void InstallColorRecordProcs(HostProcs& procs);
void InstallGamutProcs(HostProcs& procs);

}  // namespace lm::host
