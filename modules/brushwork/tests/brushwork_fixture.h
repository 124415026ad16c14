// The paint-tools module on the stand-in host, with the 'DROP' probe loaded
// beside it; tests may also call the engine, which then talks to the same
// host.
#pragma once

#include <gtest/gtest.h>

#include "host/alerts.h"
#include "host/painting.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "paint_module_record.h"
#include "shell/module_globals.h"

namespace lm::brushwork {

class BrushworkTest : public ::testing::Test {
 protected:
  BrushworkTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
  }
  ~BrushworkTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  // Loads the probe and the module; the host's stored pointer mode first.
  void Start(int16_t storedPointerMode = 0) {
    host().ui().SetBrushPointerPreference(storedPointerMode);
    fixture_.Start({"dropprobe", "brushwork"});
    toolId_ = fixture_.tools().Find(kPaintCode);
    dropId_ = fixture_.tools().Find(kDropToolCode);
    ForgetPaintToolId();
  }
  host::Host& host() { return fixture_.host(); }
  int32_t Send(uint32_t code, void* data = nullptr) { return fixture_.Send(toolId_, code, data); }
  PaintModuleRecord& Record() { return *static_cast<PaintModuleRecord*>(host().procs().GetToolDataBlock(toolId_)); }
  PaletteTool* Tool(const char (&code)[5]) { return host().procs().FindPaletteTool(FourCC(code)); }

  testing::ModuleHost fixture_;
  int16_t toolId_ = -1;
  int16_t dropId_ = -1;
};

}  // namespace lm::brushwork
