// The module loaded on a stand-in host, with the engine of the test process
// pointed at the same host so that the pieces no message reaches yet can be
// called in place.
#pragma once

#include <gtest/gtest.h>

#include "host/documents.h"
#include "host/messages.h"
#include "host_testing/module_host.h"
#include "sdk/dimension_records.h"
#include "sdk/module_resources.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::calipers::testing {

inline constexpr Fixed F(double v) { return Fixed(v * 65536.0); }

class CalipersTest : public ::testing::Test {
 protected:
  explicit CalipersTest(int16_t mode = 0) {
    host_.host().globals().hostModeValue = mode;
    host_.Start({"calipers"});
    tool_ = host_.tools().Find(kDimensionOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
  }
  ~CalipersTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  HostProcs& procs() { return host_.host().procs(); }
  host::Documents& docs() { return host_.host().documents(); }

  // A dimension object of `kind` with `frame`, placed on the current layer.
  ObjectRef Dimension(int16_t kind, FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectPlugin, object), 0);
    procs().SetObjectField(object, int32_t(kDimensionOwner), kFieldOwner);
    ObjectInitDataRecord init{object, -1};
    host_.Send(tool_, TM_OBJECT_INIT_DATA, &init);
    static_cast<DimensionRecord*>(procs().GetObjectRecord(object))->kind = kind;
    procs().SetObjectFrame(object, &frame);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::calipers::testing
