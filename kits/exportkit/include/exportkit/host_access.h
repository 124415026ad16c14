// The host's tables as the framework reaches them: through the records the
// plug-in shell keeps for the message being handled.
#pragma once

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::exportkit {

inline HostProcs& Procs() { return *ModuleHostProcs; }
inline HostServices& Services() { return *ModuleHostGlobals->hostServices; }

}  // namespace lm::exportkit
