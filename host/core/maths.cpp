#include "host/maths.h"

#include "maths_internal.h"

namespace lm::host {

void InstallMathsProcs(HostProcs& procs) {
  InstallFixedProcs(procs);
  InstallRectProcs(procs);
  InstallMatrixProcs(procs);
  InstallColorProcs(procs);
}

}  // namespace lm::host
