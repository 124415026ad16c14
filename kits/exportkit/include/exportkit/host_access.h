// The host's tables as the framework reaches them: through the records the
// plug-in shell keeps for the message being handled (Host() and Services()
// of shell/module_globals.h), and the host's current view procedures.
#pragma once

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::exportkit {

// The host's current view procedures (the gate's hooks while it is open).
inline ViewProcs& HostView() { return *ModuleHostGlobals->hostContext->viewProcs; }

}  // namespace lm::exportkit
