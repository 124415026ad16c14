// The neon module started on the stand-in host, with a document, and
// helpers that make records of each layout and read descriptors.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../neon_record.h"
#include "../neon_state.h"
#include "host/documents.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::neon {

inline constexpr Fixed F(double v) { return Fixed(v * 65536.0); }

class NeonTest : public ::testing::Test {
 protected:
  NeonTest() {
    host_.Start({"Neon"});
    tool_ = host_.tools().Find(kNeonOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    procs().NewDocumentOfKind(kDocumentIllustration);
    // The engine linked into the test keeps a state of its own, apart from
    // the loaded module's: the tests that call the engine start it here.
    NeonInit();
  }
  ~NeonTest() override {
    NeonQuit();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  HostProcs& procs() { return host_.host().procs(); }
  int32_t Send(uint32_t code, void* data = nullptr, uintptr_t data2 = 0) {
    return host_.Send(tool_, code, data, data2);
  }
  // A host block holding a copy of `bytes`.
  MemBlock Block(const void* bytes, uint32_t size) {
    MemBlock block = procs().AllocMemBlock(size, 0);
    std::memcpy(block, bytes, size);
    return block;
  }
  static ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b) {
    ColorRecord c{};
    const RGBColor16 rgb{r, g, b};
    ModuleHostProcs->SetColorRGB(&rgb, &c);
    return c;
  }
  static NeonRecord223 Record223(Fixed width, const ColorRecord& first, const ColorRecord& second) {
    NeonRecord223 r{};
    r.version = kVersion223;
    r.writerVersion = kOldWriterVersion;
    r.width = width;
    r.firstColor = first;
    std::strcpy(r.firstName, "outer");
    r.secondColor = second;
    std::strcpy(r.secondName, "core");
    r.value40 = 40;
    r.fullStroke = 1;
    r.cap = 2;
    r.join = 1;
    r.miterAngle = F(0.5);
    return r;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::neon
