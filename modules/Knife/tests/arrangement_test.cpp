// The arrangement, faces and labels of small inputs, run stage by stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arrangement.h"
#include "combine_fixture.h"
#include "faces.h"
#include "passes.h"
#include "segment_split.h"

namespace lm::knife::testing {
namespace {

// An engine over closed paths, split and built, with no pass run yet.
struct StagedEngine {
  Engine engine;
  explicit StagedEngine(std::vector<TestPath*> paths) {
    engine.pathCount = int32_t(paths.size());
    engine.pathNumbers = {0};
    engine.attributes = {0};
    for (size_t k = 0; k < paths.size(); ++k) {
      const auto& points = paths[k]->points();
      for (size_t i = 0; i + 8 <= points.size(); i += 8) {
        CombineSegment s;
        for (int32_t j = 0; j < 4; ++j) s.curve.p[j] = {points[i + 2 * size_t(j)], points[i + 2 * size_t(j) + 1]};
        s.pathNumber = int32_t(k + 1);
        engine.segments.push_back(s);
      }
      engine.pathNumbers.push_back(int32_t(k + 1));
      engine.attributes.push_back(paths[k]->attributes()[0]);
    }
    SplitAtIntersections(engine);
    EXPECT_EQ(engine.status, 0);
    BuildSubEdges(engine);
    MergeVertices(engine);
    BuildEdges(engine);
  }
  // One pass of path k, faces and regions kept.
  void PathPass(int32_t k) {
    SelectPassEdges(engine, k);
    ASSERT_EQ(CountOddNodes(engine), 0);
    SortNodeEdges(engine);
    LabelComponents(engine);
    TraceFaces(engine);
    BuildRegions(engine);
    CompactRegions(engine);
    LabelEdges(engine, k);
    ASSERT_EQ(engine.status, 0);
  }
};

TEST(Arrangement, UnitSquareHasTwoFacesAndCounterClockwiseLabels) {
  TestPath square(1);
  square.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  StagedEngine s({&square});
  Engine& e = s.engine;
  EXPECT_EQ(e.edgeCount(), 4);
  EXPECT_EQ(e.nodeCount(), 4);
  s.PathPass(1);
  ASSERT_EQ(e.faceCount(), 2);
  std::vector<double> areas{e.faces[1].area, e.faces[2].area};
  std::sort(areas.begin(), areas.end());
  EXPECT_DOUBLE_EQ(areas[0], -1);
  EXPECT_DOUBLE_EQ(areas[1], 1);
  ASSERT_EQ(e.regions.size(), 2u);
  EXPECT_EQ(e.regions[0].face, 0);
  ASSERT_EQ(e.regions[0].holes.size(), 1u);
  EXPECT_EQ(e.faces[size_t(e.regions[0].holes[0])].orientation, -1);
  EXPECT_EQ(e.faces[size_t(e.regions[1].face)].orientation, 1);
  // Drawn counter-clockwise, every edge runs with the inside on its left.
  for (int32_t edge = 1; edge <= 4; ++edge) EXPECT_EQ(e.labels.at(edge, 1), 1) << "edge " << edge;
}

TEST(Arrangement, SquareInSquareMakesAHoleWithOppositeLabels) {
  TestPath both(1);
  both.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  both.Polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
  StagedEngine s({&both});
  Engine& e = s.engine;
  s.PathPass(1);
  EXPECT_EQ(e.componentCount, 2);
  // Region 0 holds the outside; the outer square's region holds the inner
  // square's outer face as its hole; the inner square is a region of its own.
  ASSERT_EQ(e.regions.size(), 3u);
  const CombineRegion& ring = e.regions[1];
  ASSERT_EQ(ring.holes.size(), 1u);
  EXPECT_EQ(e.faces[size_t(ring.holes[0])].component, 2);
  EXPECT_DOUBLE_EQ(e.faces[size_t(ring.face)].area, 16);
  // The inner square's edges are oriented against the outer square's.
  EXPECT_EQ(e.labels.at(1, 1), 1);
  for (int32_t edge = 5; edge <= 8; ++edge) EXPECT_EQ(e.labels.at(edge, 1), -1) << "edge " << edge;
}

TEST(Arrangement, IdenticalCurvesOfOnePathMakeOneEdgeCountedTwice) {
  TestPath twice(1);
  twice.Circle(0, 0, 1);
  twice.Circle(0, 0, 1);
  StagedEngine s({&twice});
  Engine& e = s.engine;
  ASSERT_EQ(e.edgeCount(), 4);
  for (int32_t edge = 1; edge <= 4; ++edge) EXPECT_EQ(e.labels.at(edge, 1), 2);
  // An edge run along twice vanishes from the path's pass.
  SelectPassEdges(e, 1);
  for (int32_t edge = 1; edge <= 4; ++edge) EXPECT_EQ(e.edges[size_t(edge)].state, 0);
}

TEST(Arrangement, ReversedCurveIsUnitedDifferentCurvesAreNot) {
  TestPath a(1), b(2), c(3);
  a.Raw({0, 0, 0, 1, 1, 1, 1, 0});
  b.Raw({1, 0, 1, 1, 0, 1, 0, 0});    // a, the other way round
  c.Raw({0, 0, 0, -1, 1, -1, 1, 0});  // the mirror image
  StagedEngine s({&a, &b, &c});
  Engine& e = s.engine;
  // Each curve is two pieces (it turns in y); a and b share both edges.
  ASSERT_EQ(e.edgeCount(), 4);
  for (int32_t edge = 1; edge <= 4; ++edge) {
    const bool mirror = e.labels.at(edge, 3) != 0;
    EXPECT_EQ(e.labels.at(edge, 1), mirror ? 0 : 1) << "edge " << edge;
    EXPECT_EQ(e.labels.at(edge, 2), mirror ? 0 : 1) << "edge " << edge;
    EXPECT_EQ(e.labels.at(edge, 3), mirror ? 1 : 0) << "edge " << edge;
  }
}

TEST(Arrangement, TangentEdgesAreOrderedWhereTheyLeave) {
  // Three curves leave the origin along the x axis and bend apart.
  TestPath a(1);
  a.Raw({0, 0, 1, 0, 2, 1, 3, 2});
  a.Raw({0, 0, 1, 0, 2, 0, 3, 0});
  a.Raw({0, 0, 1, 0, 2, -1, 3, -2});
  StagedEngine s({&a});
  Engine& e = s.engine;
  SelectPassEdges(e, -1);
  SortNodeEdges(e);
  const CombineNode* origin = nullptr;
  for (int32_t n = 1; n <= e.nodeCount(); ++n) {
    if (e.nodes[size_t(n)].edges.size() == 3) origin = &e.nodes[size_t(n)];
  }
  ASSERT_NE(origin, nullptr);
  // Descending angle in [0, 2 pi): bending down (just below 2 pi), bending
  // up (just above 0), then straight (0).
  const auto end = [&](int32_t edge) { return e.edgeCurves[size_t(edge)].p[3].y; };
  EXPECT_EQ(end(origin->edges[0]), -2);
  EXPECT_EQ(end(origin->edges[1]), 2);
  EXPECT_EQ(end(origin->edges[2]), 0);
}

TEST(Arrangement, ExitAngleOfCurves) {
  const Bezier up{{{0, 0}, {1, 0}, {2, 1}, {3, 2}}};
  const Bezier down{{{0, 0}, {1, 0}, {2, -1}, {3, -2}}};
  EXPECT_GT(ExitAngle(up, false, 0.5), 0);
  EXPECT_LT(ExitAngle(up, false, 0.5), M_PI / 2);
  EXPECT_GT(ExitAngle(down, false, 0.5), 3 * M_PI / 2);
}

}  // namespace
}  // namespace lm::knife::testing
