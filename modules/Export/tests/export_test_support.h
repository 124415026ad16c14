// What the Export module's tests share: a stand-in host whose procedures
// the engine calls, with a document to draw from.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/memory.h"
#include "host_testing/module_host.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::exporter::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
    ModuleInstance = &lumaro_module_resources;
    CurrentToolParams = &params;
  }
  ~EngineTest() override {
    CurrentToolParams = &IdleToolParams;
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  host::Host& host() { return modules.host(); }
  HostProcs& procs() { return host().procs(); }
  PageService& pages() { return *host().services().page; }
  // The texts of the checks reported so far.
  std::vector<std::string> Checks() {
    std::vector<std::string> texts;
    for (const auto& failure : host().memory().assertFailures()) texts.push_back(failure.text);
    return texts;
  }

  lm::testing::ModuleHost modules;
  ToolParams params{};
};

}  // namespace lm::exporter::testing
