// The engine tested in place: the module's globals point at a host of the
// test's own, with a document open.
#pragma once

#include <gtest/gtest.h>

#include "host/host.h"
#include "sdk/module_resources.h"
#include "sdk/procs/documents_types.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    lm::ModuleInstance = &lumaro_module_resources;
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~EngineFixture() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  const lm::HostProcs& procs() { return host.procs(); }
  lm::host::Host host;
};
