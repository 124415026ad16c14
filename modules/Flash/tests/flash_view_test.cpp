// The export view's answer per object: pixels for what the movie has no
// shape for and for everything once the movie's ids or depths run high.
#include <gtest/gtest.h>

#include "flash_view.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/services/view_draw_service.h"
#include "shell/module_globals.h"

namespace {

using lm::flash::ClassifyViewObject;

class FlashViewTest : public ::testing::Test {
 protected:
  FlashViewTest() {
    lm::ModuleHostProcs = &modules.host().procs();
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~FlashViewTest() override { lm::ModuleHostProcs = nullptr; }
  lm::HostProcs& procs() { return modules.host().procs(); }

  lm::ObjectRef Rect(lm::InkRef fill, lm::InkRef pen) {
    const lm::ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, object);
    if (fill != lm::kNoInk) procs().SetObjectFillInk(object, fill);
    if (pen != lm::kNoInk) procs().SetObjectPenInk(object, pen);
    return object;
  }

  lm::testing::ModuleHost modules;
};

TEST_F(FlashViewTest, VectorFillInksAndHighCountsGoOutAsPixels) {
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const uint8_t fillData[4] = {1, 2, 3, 4};
  const lm::InkRef solid = procs().AddInk(lm::kInkSolid, &red, sizeof red, "red");
  const lm::InkRef vector = procs().AddInk(lm::kInkVectorFill, fillData, sizeof fillData, "drawn by its owner");
  const lm::InkRef hatch = procs().AddInk(lm::kInkHatch, fillData, sizeof fillData, "hatch");
  struct Case {
    const char* what;
    lm::ObjectRef object;
    uint32_t ids, depths;
    int32_t answer;
  };
  const lm::ObjectRef plain = Rect(solid, solid);
  const Case cases[] = {
      {"solid fill and pen", plain, 10, 10, lm::kViewObjectAsDrawing},
      {"no inks", Rect(lm::kNoInk, lm::kNoInk), 10, 10, lm::kViewObjectAsDrawing},
      {"another kind of ink", Rect(hatch, hatch), 10, 10, lm::kViewObjectAsDrawing},
      {"vector fill", Rect(vector, solid), 10, 10, lm::kViewObjectAsPixels},
      {"vector pen", Rect(solid, vector), 10, 10, lm::kViewObjectAsPixels},
      {"ids at the limit", plain, 40000, 10, lm::kViewObjectAsDrawing},
      {"ids past it", plain, 40001, 10, lm::kViewObjectAsPixels},
      {"depths at the limit", plain, 10, 40000, lm::kViewObjectAsDrawing},
      {"depths past it", plain, 10, 40001, lm::kViewObjectAsPixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClassifyViewObject(c.object, c.ids, c.depths), c.answer);
  }
}

}  // namespace
