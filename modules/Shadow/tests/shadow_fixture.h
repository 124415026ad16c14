// The shadow module started on the stand-in host, with helpers that place
// objects on the current layer and reach the Shadow suite.
#pragma once

#include <gtest/gtest.h>

#include "../shadow_settings.h"
#include "host/broker.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/shadow.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::shadow {

inline constexpr Fixed F(double v) { return Fixed(v * 65536.0); }

class ShadowTest : public ::testing::Test {
 protected:
  ShadowTest() {
    host_.Start({"Shadow"});
    tool_ = host_.tools().Find(kShadowOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~ShadowTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  HostProcs& procs() { return host_.host().procs(); }
  PageService& pages() { return *host_.host().services().page; }

  ObjectRef Place(int32_t kind, FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    procs().SetObjectFrame(object, &frame);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    return object;
  }
  ObjectRef Filled(FixedRect frame) {
    const ObjectRef object = Place(kObjectRect, frame);
    ColorRecord red{};
    const RGBColor16 rgb{65535, 0, 0};
    procs().SetColorRGB(&rgb, &red);
    procs().SetObjectFillInkData(object, 1, &red, sizeof red, "red");
    return object;
  }
  int32_t ObjectCount() { return pages().GetObjectCount(pages().GetCurrentLayer()); }
  ObjectRef At(int32_t index) { return pages().GetObjectByIndex(pages().GetCurrentLayer(), index); }
  const ShadowSuite* Suite() {
    void* table = nullptr;
    EXPECT_EQ(host_.host().broker().Acquire(kShadowSuiteName, kShadowSuiteVersion, &table), 0);
    host_.host().broker().Release(kShadowSuiteName, kShadowSuiteVersion);
    return static_cast<const ShadowSuite*>(table);
  }
  int32_t MakeWith(const ShadowParams& params) { return Suite()->MakeShadow(&params); }
  ShadowParams Defaults() { return DefaultShadowSettings().params; }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::shadow
