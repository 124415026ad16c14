// shapekit loaded on a stand-in host on a new document, with the engine of
// the test process pointed at the same host; the pointer is scripted: the
// steps after a press come from Later() while a tool tracks it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../easy_shape_data.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "shapekit_ids.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::shapekit::testing {

inline constexpr Fixed F(double v) { return Fixed(v * 65536.0); }

// An easy shape's object data, read and checked.
inline std::optional<EasyShape> ShapeOf(HostProcs& procs, ObjectRef object) {
  const auto* data = static_cast<const uint8_t*>(procs.GetPluginObjectData(object));
  if (data == nullptr) return std::nullopt;
  return ParseEasyShapeData({data, procs.GetPluginObjectDataSize(object)});
}

class ShapekitTest : public ::testing::Test {
 protected:
  using Kind = host::UserAction::Kind;

  ShapekitTest() {
    host_.Start({"shapekit"});
    tool_ = host_.tools().Find(kShapekitOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    procs().NewDocumentOfKind(kDocumentIllustration);
    ui().SetModalActionSource([this]() -> std::optional<host::UserAction> {
      if (later_.empty()) return std::nullopt;
      host::UserAction next = later_.front();
      later_.erase(later_.begin());
      return next;
    });
  }
  ~ShapekitTest() override {
    ui().SetModalActionSource({});
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  HostProcs& procs() { return host_.host().procs(); }
  host::Ui& ui() { return host_.host().ui(); }
  PageService& pages() { return *host_.host().services().page; }
  int32_t Objects() { return pages().GetObjectCount(pages().GetCurrentLayer()); }
  ObjectRef Top() { return pages().GetObjectByIndex(pages().GetCurrentLayer(), Objects()); }
  size_t Beeps() { return host_.host().alerts().beeps().size(); }
  size_t Alerts() { return host_.host().alerts().shown().size(); }

  void Choose(uint32_t code) {
    host::UserAction choose(Kind::kChooseTool);
    choose.code = code;
    ASSERT_EQ(ui().Play(choose), "");
  }
  static host::UserAction At(Kind kind, double h, double v) {
    host::UserAction step(kind);
    step.point[0] = h, step.point[1] = v;
    return step;
  }
  // A press at (h, v) page points and the steps of its drag up to the
  // release, which hands the press to the tool; the steps after that are
  // the user's while the tool tracks the pointer.
  void Press(double h, double v, std::vector<host::UserAction> after) {
    ASSERT_EQ(ui().Play(At(Kind::kPointerDown, h, v)), "");
    size_t release = 0;
    while (release < after.size() && after[release].kind != Kind::kPointerUp) ++release;
    ASSERT_LT(release, after.size());
    later_.assign(after.begin() + long(release) + 1, after.end());
    for (size_t n = 0; n <= release; ++n) ASSERT_EQ(ui().Play(after[n]), "");
  }
  FixedRect Frame(ObjectRef object) {
    FixedRect frame{};
    procs().GetObjectFrame(object, &frame);
    return frame;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
  std::vector<host::UserAction> later_;
};

}  // namespace lm::shapekit::testing
