// The command line's road: a played script gives the selected square its
// shadow and the rendered page shows it 18 points right and below; an object
// that draws itself is refused. A blurred image shadow renders soft-edged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../shadow_settings.h"
#include "host/broker.h"
#include "host/document_file.h"
#include "host_testing/lumaro_road.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/shadow.h"
#include "shell/module_globals.h"

namespace {

namespace fs = std::filesystem;

std::string Python() { return LUMARO_PYTHON; }
std::string Data(const char* script) { return Python() + " " LUMARO_TEST_DIR "/data/" + script + " "; }

struct Box {
  int top = 0, left = 0, bottom = 0, right = 0, edge = 0;
};

class ShadowRoad : public lm::testing::LumaroRoad {
 protected:
  ShadowRoad() : LumaroRoad({"Shadow.LMT"}) {
    int status = 0;
    lm::testing::RunCommand(Data("shapes_doc.py") + Path("shapes.json"), &status);
    EXPECT_EQ(status, 0);
  }
  std::string Play(int object, int* status) {
    std::ofstream(Path("shadow.json")) << "[{\"select\": [\"/pages/0/layers/0/objects/" << object
                                       << "\"]}, {\"menu\": [1185, \"Shadow...\"]}]";
    return lm::testing::RunCommand(
        Lumaro() + " play " + Path("shapes.json") + " " + Path("shadow.json") + " " + Path("out.json"), status);
  }
  std::string Count(const std::string& doc) {
    std::string out = lm::testing::RunCommand(Python() + " -c \"import json; print(len(json.load(open('" + doc +
                                              "'))['pages'][0]['layers'][0]['objects']))\"");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  Box Measure(const std::string& doc) {
    int status = 0;
    const std::string rendered =
        lm::testing::RunCommand(Lumaro() + " render " + doc + " " + Path("out.png") + " 2>&1", &status);
    EXPECT_EQ(status, 0) << rendered;
    std::istringstream in(lm::testing::RunCommand(Data("shadow_pixels.py") + Path("out.png"), &status));
    EXPECT_EQ(status, 0);
    Box box;
    in >> box.top >> box.left >> box.bottom >> box.right >> box.edge;
    return box;
  }
};

TEST_F(ShadowRoad, TheSquaresShadowRendersEighteenPointsRightAndBelow) {
  int status = 0;
  const std::string said = Play(0, &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(Count(Path("out.json")), "3");
  const Box box = Measure(Path("out.json"));
  // The square covers (100, 100) to (200, 200); its black shadow shows from
  // under it to (218, 218), with a hard edge.
  EXPECT_NEAR(box.top, 118, 1);
  EXPECT_NEAR(box.left, 118, 1);
  EXPECT_NEAR(box.bottom, 218, 1);
  EXPECT_NEAR(box.right, 218, 1);
  EXPECT_LE(box.edge, 2);
}

TEST_F(ShadowRoad, AnObjectThatDrawsItselfIsRefusedWithItsMessage) {
  int status = 0;
  const std::string said = Play(1, &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(said.find("Shadow does not support one or more of these objects."), std::string::npos) << said;
  EXPECT_EQ(Count(Path("out.json")), "2");
}

TEST_F(ShadowRoad, AnImageShadowIsSoftEdgedAndOffset) {
  lm::testing::ModuleHost host;
  host.Start({"Shadow"});
  const lm::DocumentRef document = lm::host::LoadDocumentFile(host.host(), Path("shapes.json"));
  lm::HostProcs& procs = host.host().procs();
  lm::PageService& pages = *host.host().services().page;
  procs.AddToSelection(pages.GetObjectByIndex(pages.GetCurrentLayer(), 1));
  void* table = nullptr;
  ASSERT_EQ(host.host().broker().Acquire(lm::kShadowSuiteName, 1, &table), 0);
  lm::ModuleHostProcs = &procs;
  lm::ShadowParams params = lm::shadow::DefaultShadowSettings().params;
  lm::ModuleHostProcs = nullptr;
  params.shadowType = lm::kShadowImage;
  params.blurRadius = 6;
  params.antiAlias = 2;
  ASSERT_EQ(static_cast<lm::ShadowSuite*>(table)->MakeShadow(&params), 0);
  host.host().broker().Release(lm::kShadowSuiteName, 1);
  lm::host::SaveDocumentFile(host.host(), document, Path("image.json"));
  const Box box = Measure(Path("image.json"));
  // Dark where the blurred coverage is high: inside the offset square by
  // about the blur, with a soft edge of several standard deviations.
  EXPECT_NEAR(box.right, 218, 8);
  EXPECT_NEAR(box.bottom, 218, 8);
  EXPECT_GE(box.edge, 8);
}

}  // namespace
