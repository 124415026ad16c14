// The drawing the host is doing now, as the fill drawers reach it: its
// state and its current port (none outside a drawing).
#pragma once

#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "shell/module_globals.h"

namespace lm::gradient {

inline DrawState* CurrentDrawState() {
  HostContext* context = ModuleHostGlobals ? ModuleHostGlobals->hostContext : nullptr;
  return context ? context->drawState : nullptr;
}

inline const DrawPortProcs* CurrentPort() {
  HostContext* context = ModuleHostGlobals ? ModuleHostGlobals->hostContext : nullptr;
  return context ? context->drawPort : nullptr;
}

}  // namespace lm::gradient
