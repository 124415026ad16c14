// The marks of special objects (layered, live effect, lens) that the
// document file keeps in an object's fields, the pen test of strokes and the
// document's inks by place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "host/document_file.h"
#include "host/host.h"
#include "host_testing/test_files.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using nlohmann::json;

class ObjectMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
    json& objects = document["pages"][0]["layers"][0]["objects"];
    objects[0]["fields"] = {{std::to_string(lm::kFieldLayeredObject), 1}};
    objects[1]["fields"] = {{std::to_string(lm::kFieldLiveEffect), 1}};
    objects[2]["fields"] = {{std::to_string(lm::kFieldLensObject), 1}, {std::to_string(lm::kFieldLensEffect), 7}};
    objects[3]["fields"] = {{std::to_string(lm::kFieldLensObject), 1}};
    document["strokes"].push_back(
        {{"cap", "round"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 0.0}});
    objects[4]["stroke"] = int(document["strokes"].size()) - 1;
    ASSERT_TRUE(lm::testing::WriteFile(folder_ / "marked.json", document.dump()));
    document_ = lm::host::LoadDocumentFile(host_, folder_ / "marked.json");
    ASSERT_NE(document_, 0);
  }
  lm::ObjectRef At(int index) {
    lm::PageService& pages = *host_.services().page;
    return pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetCurrentPage(), 1), index + 1);
  }

  lm::testing::TempFolder folder_;
  lm::host::Host host_;
  lm::DocumentRef document_ = 0;
};

TEST_F(ObjectMarks, FieldsMarkSpecialObjects) {
  lm::HostProcs& p = host_.procs();
  struct Case {
    int object;
    int layered, live, lens, lensResult, lensValue;
  } cases[] = {
      {0, 1, 0, 0, -1, -3}, {1, 0, 1, 0, -1, -3}, {2, 0, 0, 1, 0, 7}, {3, 0, 0, 1, 0, 0}, {5, 0, 0, 0, -1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const lm::ObjectRef object = At(c.object);
    EXPECT_EQ(p.IsLayeredObject(object), c.layered);
    EXPECT_EQ(p.HasLiveEffect(object), c.live);
    EXPECT_EQ(p.IsLensObject(object), c.lens);
    int32_t value = -3;
    EXPECT_EQ(p.GetLensEffect(object, &value), c.lensResult);
    EXPECT_EQ(value, c.lensValue) << "left alone when the object is no lens";
  }
  EXPECT_EQ(p.HasLiveEffect(0x7FFFFF00), 0) << "no object";
}

TEST_F(ObjectMarks, StrokesWithoutWidthDrawNoPen) {
  lm::HostProcs& p = host_.procs();
  EXPECT_EQ(p.StrokeDrawsPen(p.GetObjectStroke(At(2))), 1);
  EXPECT_EQ(p.StrokeDrawsPen(p.GetObjectStroke(At(4))), 0) << "width 0";
  EXPECT_EQ(p.StrokeDrawsPen(0), 0);
  EXPECT_EQ(p.StrokeDrawsPen(0x7FFFFF00), 0);
}

TEST_F(ObjectMarks, InksByTheirPlace) {
  lm::HostProcs& p = host_.procs();
  char name[64] = {};
  ASSERT_NE(p.GetInkAt(1), 0);
  p.GetInkLabel(p.GetInkAt(1), name, sizeof name);
  EXPECT_STREQ(name, "Red");
  EXPECT_EQ(p.GetInkAt(0), 0);
  int count = 0;
  while (p.GetInkAt(count + 1) != 0) ++count;
  EXPECT_GE(size_t(count), 1u);
  EXPECT_EQ(p.GetInkAt(count + 1), 0);
}

}  // namespace
