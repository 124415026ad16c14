// The host's faster version of a pixel kernel, offered the exact arguments
// of the library routine while the host globals' useHostAccelerator byte is
// set; the routine runs its own loop unless the host answers nonzero.
#pragma once

#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/services/accelerator_service.h"
#include "shell/module_globals.h"

namespace lm::pixelkit {

template <typename... Args>
bool DoneByHost(AcceleratorProc AcceleratorService::*member, Args... args) {
  if (ModuleHostGlobals == nullptr || ModuleHostGlobals->useHostAccelerator == 0) return false;
  const AcceleratorService* accelerator = Services().accelerator;
  return accelerator != nullptr && accelerator->*member != nullptr && (accelerator->*member)(args...) != 0;
}

}  // namespace lm::pixelkit
