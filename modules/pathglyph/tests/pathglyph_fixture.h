// The module loaded on a stand-in host with the drawing of a text and a
// circle open, and the engine of the test process pointed at the same host.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "curve_text_record.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "relayout_queue.h"
#include "sdk/module_resources.h"
#include "sdk/path_records.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "tool_state.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::pathglyph::testing {

inline constexpr Fixed F(double v) { return Fixed(v * 65536.0); }
inline const std::string kData = LUMARO_TEST_DIR "/data/";

class PathglyphTest : public ::testing::Test {
 protected:
  PathglyphTest() {
    host_.Start({"pathglyph"});
    tool_ = host_.tools().Find(FourCC("LmTe"));
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    host::LoadDocumentFile(host_.host(), kData + "drawing.json");
  }
  ~PathglyphTest() override {
    FreeWorkingRecord();
    FreePathCopy();
    // A relayout the engine queued goes with this host.
    ForgetRelayoutQueue();
    // Undo records of the engine's own handlers go while it can still answer.
    host_.host().undo().Clear();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  // Plays the actions (a JSON list without its brackets); "" or what failed.
  std::string Play(const std::string& actions) {
    try {
      host::PlayScript(host_.host(), host::ParsePlayScript(nlohmann::json::parse("[" + actions + "]")));
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  HostProcs& procs() { return host_.host().procs(); }
  ObjectRef Object(int index) {
    return host_.host().services().page->GetObjectByIndex(host_.host().services().page->GetCurrentLayer(), index + 1);
  }
  static constexpr int kText = 0, kCircle = 1;

  // A polygon through the points, placed on the current layer.
  ObjectRef Polygon(const std::vector<FixedPoint>& points) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectPolygon, object), 0);
    EXPECT_EQ(procs().SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    procs().RecalcObjectBounds(object, 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::pathglyph::testing
