// Shared pieces of the colour manager's tests: colour records and a host
// bound for calls into the engine.
#pragma once

#include <gtest/gtest.h>

#include "host_testing/module_host.h"
#include "sdk/fourcc.h"
#include "sdk/records.h"
#include "shell/module_globals.h"

namespace colors_test {

inline lm::ColorRecord Color(const char (&model)[5], uint16_t c0, uint16_t c1, uint16_t c2, uint16_t c3 = 0,
                             uint32_t flags = 0, uint16_t tint = 65535) {
  return lm::ColorRecord{flags, {}, tint, {c0, c1, c2, c3}, lm::FourCC(model)};
}

// Engine calls reach the host through the module globals.
class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
  }
  ~EngineTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::HostProcs& procs() { return host_.host().procs(); }
  lm::testing::ModuleHost host_;
};

}  // namespace colors_test
