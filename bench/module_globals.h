// Binds a module's engine, linked into a bench, to a stand-in host for the
// binding's life, as loading the module would.
#pragma once

#include "host/host.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::bench {

class ModuleGlobals {
 public:
  explicit ModuleGlobals(host::Host& host) {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    ModuleInstance = &lumaro_module_resources;
  }
  ~ModuleGlobals() {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  ModuleGlobals(const ModuleGlobals&) = delete;
  ModuleGlobals& operator=(const ModuleGlobals&) = delete;
};

}  // namespace lm::bench
