// A host of the test's own that the library's host calls reach.
#pragma once

#include "host/host.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

class OnHost {
 public:
  OnHost() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
  }
  ~OnHost() {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  OnHost(const OnHost&) = delete;
  OnHost& operator=(const OnHost&) = delete;

  host::Host host;
};

}  // namespace lm::palettekit
