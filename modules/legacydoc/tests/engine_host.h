// A stand-in host for the tests that drive the library's classes directly.
#pragma once

#include "host/host.h"
#include "shell/module_globals.h"

namespace lm::legacydoc::fixtures {

class EngineHost {
 public:
  EngineHost() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
  }
  ~EngineHost() {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  host::Host host;
};

}  // namespace lm::legacydoc::fixtures
