// Outline matching and interpolation: equal segment counts from outlines of
// different structure, the direction rule, the tidy-up of a step's outline,
// and the halfway step against the NumPy model.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "blend_build.h"
#include "blend_records.h"
#include "blend_state.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "morphsteps_fixture.h"
#include "outlines.h"

namespace {

using namespace lm::morphsteps;
using morphsteps_test::Pt;

std::vector<lm::FixedPoint> PointsOf(lm::MemBlock block) {
  return std::vector<lm::FixedPoint>(Points(block), Points(block) + PointCount(block));
}

// A straight run of `segments` cubic segments from (0, 0) to (0, 120).
std::vector<lm::FixedPoint> Line(int32_t segments) {
  std::vector<lm::FixedPoint> points;
  for (int32_t s = 0; s < segments; ++s) {
    for (int32_t k = 0; k < 4; ++k) points.push_back({0, Pt(120.0 * (s + k / 3.0) / segments)});
  }
  return points;
}

std::vector<double> Anchors(lm::MemBlock block) {
  std::vector<double> out;
  const auto points = PointsOf(block);
  for (size_t i = 0; i < points.size(); i += 4) out.push_back(lm::Host().FixedToDouble(points[i].h));
  out.push_back(lm::Host().FixedToDouble(points.back().h));
  return out;
}

class OutlineTest : public morphsteps_test::EngineTest {
 protected:
  lm::ObjectRef Polygon(std::vector<std::pair<double, double>> corners) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectPolygon, object);
    std::vector<lm::FixedPoint> points;
    for (auto [v, h] : corners) points.push_back({Pt(v), Pt(h)});
    lm::Host().SetObjectPoints(object, points.data(), int32_t(points.size()));
    lm::Host().SetObjectFlags(object, lm::kObjectClosed, 1);
    lm::Host().RecalcObjectBounds(object, 0);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }

  // Blends a to b in three shapes and checks the step against the model.
  void ExpectModelStep(lm::ObjectRef a, lm::ObjectRef b, bool doubleA, bool doubleB) {
    if (!lm::testing::HasCommand(LUMARO_PYTHON)) GTEST_SKIP() << LUMARO_PYTHON << " is not installed";
    auto json = [](lm::MemBlock block) {
      std::string out = "[";
      for (const lm::FixedPoint& p : PointsOf(block)) {
        out += (out.size() > 1 ? ",[" : "[") + std::to_string(p.v) + "," + std::to_string(p.h) + "]";
      }
      return out + "]";
    };
    lm::MemBlock outlineA = lm::Host().ConvertObjectToPath(a, 1);
    lm::MemBlock outlineB = lm::Host().ConvertObjectToPath(b, 1);
    ASSERT_NE(outlineA, nullptr);
    ASSERT_NE(outlineB, nullptr);
    Select({a, b});
    BlendCommand command{};
    SetBlendDefaults(command, 0);
    lm::Host().FreeMemBlock(command.groupInfo.entries);
    command.settings.shapeCount = 3;
    command.settings.flags = 0;
    BlendGroupInfo info{};
    ASSERT_EQ(BuildBlendFromSelection(command.settings, info, 0), 0);
    ASSERT_EQ(Engine().error, kErrorNone);
    const lm::LayerRef layer = lm::Services().page->GetCurrentLayer();
    ASSERT_EQ(lm::Services().page->GetObjectCount(layer), 3);
    const lm::ObjectRef step = lm::Services().page->GetObjectByIndex(layer, 2);
    lm::MemBlock stepPoints = lm::Host().GetObjectPoints(step, 1);
    const lm::testing::TempFolder folder;
    std::ofstream(folder / "case.json") << "{\"a\":" << json(outlineA) << ",\"b\":" << json(outlineB)
                                        << ",\"doubleA\":" << (doubleA ? "true" : "false")
                                        << ",\"doubleB\":" << (doubleB ? "true" : "false")
                                        << ",\"t\":0.5,\"step\":" << json(stepPoints) << "}";
    for (lm::MemBlock block : {outlineA, outlineB, stepPoints}) lm::Host().FreeMemBlock(block);
    int status = -1;
    const std::string out = lm::testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/outline_model.py " + (folder / "case.json").string(),
        &status);
    EXPECT_EQ(status, 0) << out;
  }
};

TEST_F(OutlineTest, SplitsTheShorterOutlineFromItsEnd) {
  struct Case {
    int32_t fewer, more;
    std::vector<double> anchors;
  };
  const Case cases[] = {
      {1, 3, {0, 40, 80, 120}},  // two splits, at 2/3 and then 1/2 of what is left
      {2, 3, {0, 60, 80, 120}},  // one split in the second segment; the anchor at 1/2 stays
      {4, 4, {0, 30, 60, 90, 120}},
  };
  for (const Case& c : cases) {
    lm::MemBlock a = morphsteps_test::PathBlock(Line(c.fewer));
    lm::MemBlock b = morphsteps_test::PathBlock(Line(c.more));
    EqualizeSegmentCounts(&a, &b);
    EXPECT_EQ(PointCount(a), 4 * c.more) << c.fewer << " against " << c.more;
    EXPECT_EQ(PointCount(b), 4 * c.more);
    const std::vector<double> anchors = Anchors(a);
    ASSERT_EQ(anchors.size(), c.anchors.size());
    for (size_t i = 0; i < anchors.size(); ++i) EXPECT_NEAR(anchors[i], c.anchors[i], 0.001) << i;
    lm::Host().FreeMemBlock(a);
    lm::Host().FreeMemBlock(b);
  }
}

TEST_F(OutlineTest, ReversesAClosedOutlineRunningTheOtherWay) {
  auto square = [](bool clockwise) {
    std::vector<lm::FixedPoint> corners = {{0, 0}, {0, Pt(10)}, {Pt(10), Pt(10)}, {Pt(10), 0}, {0, 0}};
    if (!clockwise) std::reverse(corners.begin(), corners.end());
    std::vector<lm::FixedPoint> points;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        points.push_back({corners[i].v + (corners[i + 1].v - corners[i].v) * k / 3,
                          corners[i].h + (corners[i + 1].h - corners[i].h) * k / 3});
      }
    }
    return points;
  };
  lm::MemBlock a = morphsteps_test::PathBlock(square(true));
  lm::MemBlock same = morphsteps_test::PathBlock(square(true));
  lm::MemBlock other = morphsteps_test::PathBlock(square(false));
  const auto before = PointsOf(other);
  MatchPathDirection(a, same);
  MatchPathDirection(a, other);
  EXPECT_EQ(PointsOf(same), PointsOf(a));
  const auto after = PointsOf(other);
  EXPECT_EQ(after.front().h, before.back().h);
  EXPECT_EQ(lm::Host().GetPathWinding(Points(other), PointCount(other)),
            lm::Host().GetPathWinding(Points(a), PointCount(a)));
  // An open outline is never reversed.
  lm::MemBlock open = morphsteps_test::PathBlock(Line(2));
  const auto openBefore = PointsOf(open);
  MatchPathDirection(a, open);
  EXPECT_EQ(PointsOf(open), openBefore);
  for (lm::MemBlock block : {a, same, other, open}) lm::Host().FreeMemBlock(block);
}

TEST_F(OutlineTest, SnapsOnlyAGapUnderAQuarterPoint) {
  for (auto [gap, snapped] : {std::pair{0.2, true}, std::pair{0.3, false}}) {
    std::vector<lm::FixedPoint> points = Line(1);
    points.back() = {Pt(gap), Pt(gap)};
    lm::MemBlock block = morphsteps_test::PathBlock(points);
    SnapPathClosure(block);
    EXPECT_EQ(Points(block)[3].v == Points(block)[0].v, snapped) << gap;
    lm::Host().FreeMemBlock(block);
  }
}

TEST_F(OutlineTest, InterpolatesEveryCoordinate) {
  lm::MemBlock a = morphsteps_test::PathBlock({{0, 0}, {Pt(10), Pt(20)}});
  lm::MemBlock b = morphsteps_test::PathBlock({{Pt(40), Pt(-40)}, {Pt(10), Pt(60)}});
  lm::MemBlock mid = InterpolatePaths(a, b, 0x4000);
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(PointsOf(mid)[0].v, Pt(10));
  EXPECT_EQ(PointsOf(mid)[0].h, Pt(-10));
  EXPECT_EQ(PointsOf(mid)[1].h, Pt(30));
  for (lm::MemBlock block : {a, b, mid}) lm::Host().FreeMemBlock(block);
}

TEST_F(OutlineTest, SquareToCircleMatchesTheModel) {
  ExpectModelStep(Rect(100, 100, 160, 160), Oval(100, 300, 160, 360), false, true);
}

TEST_F(OutlineTest, FourCornersToSevenMatchTheModel) {
  const lm::ObjectRef four = Polygon({{0, 0}, {0, 50}, {50, 50}, {50, 0}});
  const lm::ObjectRef seven = Polygon({{0, 200}, {10, 240}, {40, 250}, {60, 230}, {55, 200}, {40, 180}, {15, 185}});
  ExpectModelStep(four, seven, false, false);
}

TEST_F(OutlineTest, OpenToClosedMatchesTheModel) {
  const lm::ObjectRef open = Bezier({{0, 0}, {Pt(-30), Pt(20)}, {Pt(-30), Pt(40)}, {0, Pt(60)}}, false);
  ExpectModelStep(open, Rect(0, 200, 60, 260), false, false);
}

}  // namespace
