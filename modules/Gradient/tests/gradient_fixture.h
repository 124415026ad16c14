// Shared pieces of the gradient module's tests: ink data made field by
// field, and a host bound for calls into the engine.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "gradient_state.h"
#include "host_testing/module_host.h"
#include "sdk/byte_order.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "shell/module_globals.h"

namespace gradient_test {

inline lm::ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b, uint32_t flags = 0) {
  lm::ColorRecord color{};
  color.flags = flags;
  color.tint = 65535;
  color.components[0] = r, color.components[1] = g, color.components[2] = b;
  color.model = lm::FourCC("rgb ");
  return color;
}

struct StopSpec {
  int32_t position;
  lm::ColorRecord color;
};

inline lm::GradientInk Ink(int32_t kind, std::initializer_list<StopSpec> stops, uint32_t flags = 0) {
  lm::GradientInk ink;
  ink.header.version = lm::kGradientInkVersion;
  ink.header.revision = lm::kGradientInkRevision;
  ink.header.kind = kind;
  ink.header.flags = flags;
  ink.header.startPoint = {0x8000, 0x8000};
  ink.header.endPoint = {0x4000, 0x8000};
  for (const StopSpec& s : stops) {
    lm::GradientStop stop{};
    stop.position = s.position;
    stop.color = s.color;
    ink.stops.push_back(stop);
  }
  ink.header.stopCount = int32_t(ink.stops.size());
  return ink;
}

inline std::vector<uint8_t> Bytes(const lm::GradientInk& ink) { return lm::WriteGradientInk(ink); }

// A black to white gradient of `kind` with its start and end (v, h) as
// fractions of the box.
inline lm::GradientInk InkWithPoints(int32_t kind, double sy, double sx, double ey, double ex) {
  lm::GradientInk ink = Ink(kind, {{0, Rgb(0, 0, 0)}, {100, Rgb(65535, 65535, 65535)}});
  ink.header.startPoint = {lm::Fixed(std::lround(sy * 65536)), lm::Fixed(std::lround(sx * 65536))};
  ink.header.endPoint = {lm::Fixed(std::lround(ey * 65536)), lm::Fixed(std::lround(ex * 65536))};
  return ink;
}

inline double FixedValue(lm::Fixed v) { return double(v) / 65536.0; }

// Engine calls reach the host through the module globals.
class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
  }
  ~EngineTest() override {
    // The module's state holds blocks of this test's host, which goes now.
    lm::gradient::State() = lm::gradient::ModuleState{};
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::testing::ModuleHost host_;
};

}  // namespace gradient_test
