// What the host asks a plug-in object's owner for: its outline wherever the
// host turns objects into paths, and, when the object is copied, first that
// its data was duplicated, then that the copy exists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/host.h"
#include "host_testing/module_host.h"
#include "object_probe/object_probe_messages.h"
#include "sdk/fixed.h"
#include "sdk/path_records.h"

namespace {

using ::testing::ElementsAre;

class PluginObjectOwnerTest : public ::testing::Test {
 protected:
  PluginObjectOwnerTest() {
    modules.Start({"objectprobe"});
    probe = modules.tools().Find(objectprobe::kCode);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  lm::HostProcs& procs() { return modules.host().procs(); }

  lm::ObjectRef ProbeObject(const lm::FixedRect& frame) {
    const lm::ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectPlugin, object);
    procs().SetObjectField(object, int32_t(objectprobe::kCode), lm::kFieldOwner);
    procs().SetObjectFrame(object, &frame);
    return object;
  }
  // The owner messages of `codes` the probe heard, in order, with the object
  // each named.
  std::vector<std::pair<uint32_t, int32_t>> Heard(std::vector<uint32_t> codes) {
    std::vector<objectprobe::Heard> log;
    modules.tools().Send(probe, objectprobe::kTakeLog, &log);
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (const objectprobe::Heard& h : log) {
      if (std::find(codes.begin(), codes.end(), h.code) != codes.end()) out.emplace_back(h.code, h.target);
    }
    return out;
  }
  static lm::Fixed F(double v) { return lm::DoubleToFixed(v); }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
};

// The probe's outline is the triangle of its frame's top corners and bottom
// middle: a path of the object is that triangle, closed, not the frame.
TEST_F(PluginObjectOwnerTest, APathOfAPluginObjectIsTheOutlineItsOwnerGives) {
  ASSERT_GE(probe, 0);
  const lm::ObjectRef object = ProbeObject({F(10), F(20), F(50), F(100)});
  lm::MemBlock path = procs().ConvertObjectToPath(object, 0);
  ASSERT_NE(path, nullptr);
  const int32_t count = lm::PointBlockCount(path);
  const lm::FixedPoint* p = lm::PointBlockPoints(path);
  // Bezier form: each straight segment a run of four points (ends and
  // controls on the line), three segments for the closed triangle.
  ASSERT_EQ(count, 12);
  const lm::FixedPoint corners[3] = {{F(10), F(20)}, {F(10), F(100)}, {F(50), F(60)}};
  for (int32_t segment = 0; segment < 3; ++segment) {
    EXPECT_EQ(p[segment * 4], corners[segment]) << "segment " << segment;
    EXPECT_EQ(p[segment * 4 + 3], corners[(segment + 1) % 3]) << "segment " << segment;
  }
  procs().FreeMemBlock(path);

  lm::MemBlock areas = nullptr;
  ASSERT_EQ(procs().FlattenObjectToAreas(&areas, object, 0, 0, 0.5), 0);
  EXPECT_EQ(lm::PointBlockCount(areas), 4) << "the three corners, back to the first";
  procs().FreeMemBlock(areas);
  EXPECT_THAT(Heard({lm::TM_OBJECT_GET_OUTLINE}),
              ElementsAre(std::pair{lm::TM_OBJECT_GET_OUTLINE, object}, std::pair{lm::TM_OBJECT_GET_OUTLINE, object}));
}

TEST_F(PluginObjectOwnerTest, AnOwnerThatGivesNoOutlineLeavesNoPath) {
  const lm::ObjectRef object = ProbeObject({F(10), F(20), F(10), F(20)});
  // An empty frame: the probe gives no outline.
  EXPECT_EQ(procs().ConvertObjectToPath(object, 0), nullptr);
}

TEST_F(PluginObjectOwnerTest, ACopysOwnerHearsItsDataDuplicatedThenTheCopy) {
  const lm::ObjectRef object = ProbeObject({F(10), F(20), F(50), F(100)});
  Heard({});
  const lm::ObjectRef copy = procs().DuplicateObject(object);
  ASSERT_NE(copy, object);
  EXPECT_THAT(Heard({lm::TM_OBJECT_DATA_DUPLICATED, lm::TM_OBJECT_COPIED, lm::TM_OBJECTS_DUPLICATED}),
              ElementsAre(std::pair{lm::TM_OBJECT_DATA_DUPLICATED, copy}, std::pair{lm::TM_OBJECT_COPIED, copy},
                          std::pair{lm::TM_OBJECTS_DUPLICATED, copy}));
}

}  // namespace
