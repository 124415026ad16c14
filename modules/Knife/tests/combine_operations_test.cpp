// The six operations on overlapping, nested, touching and cut shapes.
#include <cmath>

#include "combine_fixture.h"

namespace lm::knife::testing {
namespace {

using OperationsTest = CombineTest;

TestPath Square(double x, double y, double size, int32_t attribute) {
  TestPath p(attribute);
  p.Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
  return p;
}

TEST_F(OperationsTest, OverlappingSquares) {
  TestPath a = Square(0, 0, 2, 1), b = Square(1, 1, 2, 2);
  Results u;
  Run(CombineUnion, {&a, &b}, u);
  ASSERT_EQ(u.status, kCombineOk);
  ASSERT_EQ(u.count, 1);
  EXPECT_EQ(u[0].subpathCount, 1);
  EXPECT_NEAR(std::fabs(PathArea(u[0])), 7, 1e-12);
  EXPECT_EQ(u.Attributes(0), std::vector<int32_t>{2});

  Results i;
  Run(CombineIntersect, {&a, &b}, i);
  ASSERT_EQ(i.status, kCombineOk);
  ASSERT_EQ(i.count, 1);
  EXPECT_NEAR(std::fabs(PathArea(i[0])), 1, 1e-12);
  EXPECT_EQ(i.Attributes(0), (std::vector<int32_t>{1, 2}));

  // The second minus the first, then the first minus the second.
  Results x;
  Run(CombineExclusive, {&a, &b}, x);
  ASSERT_EQ(x.status, kCombineOk);
  ASSERT_EQ(x.count, 2);
  EXPECT_EQ(x.Attributes(0), std::vector<int32_t>{2});
  EXPECT_EQ(x.Attributes(1), std::vector<int32_t>{1});
  EXPECT_NEAR(std::fabs(PathArea(x[0])), 3, 1e-12);
  EXPECT_NEAR(std::fabs(PathArea(x[1])), 3, 1e-12);
}

TEST_F(OperationsTest, SquareWithHoleGivesOutlineRingAndHole) {
  TestPath shape(4);
  shape.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  shape.Polygon({{1, 1}, {1, 3}, {3, 3}, {3, 1}});
  Results f;
  Run(CombineFaces, {&shape}, f);
  ASSERT_EQ(f.status, kCombineOk);
  ASSERT_EQ(f.count, 3);
  EXPECT_EQ(f[0].subpathCount, 1);  // the outer outline
  EXPECT_NEAR(std::fabs(PathArea(f[0])), 16, 1e-12);
  EXPECT_EQ(f[1].subpathCount, 2);  // the ring: outline and hole
  EXPECT_NEAR(std::fabs(PathArea(f[1])), 12, 1e-12);
  EXPECT_EQ(f[2].subpathCount, 1);  // the hole's inside
  EXPECT_NEAR(std::fabs(PathArea(f[2])), 4, 1e-12);
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(f.Attributes(r), std::vector<int32_t>{4});

  Results o;
  Run(CombineOutline, {&shape}, o);
  ASSERT_EQ(o.status, kCombineOk);
  ASSERT_EQ(o.count, 1);
  EXPECT_NEAR(std::fabs(PathArea(o[0])), 16, 1e-12);
}

TEST_F(OperationsTest, NestedAndTouchingShapes) {
  struct Case {
    const char* name;
    TestPath a, b;
    double unionArea, intersectArea;
  };
  Case cases[] = {
      {"nested", Square(0, 0, 4, 1), Square(1, 1, 2, 2), 16, 4},
      {"sharing a side", Square(0, 0, 2, 1), Square(2, 0, 2, 2), 8, 0},
      {"sharing a corner", Square(0, 0, 1, 1), Square(1, 1, 1, 2), 2, 0},
      {"coincident", Square(0, 0, 3, 1), Square(0, 0, 3, 2), 9, 9},
      {"side on side", Square(0, 0, 2, 1), Square(1, 0, 2, 2), 6, 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Results u, i;
    Run(CombineUnion, {&c.a, &c.b}, u);
    ASSERT_EQ(u.status, kCombineOk);
    double area = 0;
    for (int32_t r = 0; r < u.count; ++r) area += std::fabs(PathArea(u[r]));
    EXPECT_NEAR(area, c.unionArea, 1e-12);
    Run(CombineIntersect, {&c.a, &c.b}, i);
    if (c.intersectArea == 0) {
      EXPECT_EQ(i.status, kCombineNoResult);
    } else {
      ASSERT_EQ(i.status, kCombineOk);
      ASSERT_EQ(i.count, 1);
      EXPECT_NEAR(std::fabs(PathArea(i[0])), c.intersectArea, 1e-12);
    }
  }
}

TEST_F(OperationsTest, CirclesAndCurves) {
  TestPath a(1), b(2);
  a.Circle(0, 0, 1);
  b.Circle(1, 0, 1);
  Results u, i;
  Run(CombineUnion, {&a, &b}, u);
  Run(CombineIntersect, {&a, &b}, i);
  ASSERT_EQ(u.status, kCombineOk);
  ASSERT_EQ(i.status, kCombineOk);
  ASSERT_EQ(u.count, 1);
  ASSERT_EQ(i.count, 1);
  // Whatever the cubics' exact area, union and intersection make up both.
  TestPath lone(1);
  lone.Circle(0, 0, 1);
  const double circle = PathArea(CombinePath(lone.Record()));
  EXPECT_NEAR(std::fabs(PathArea(u[0])) + std::fabs(PathArea(i[0])), 2 * circle, 1e-9);
  // Two unit circles a radius apart overlap in 2 pi / 3 - sqrt(3) / 2.
  EXPECT_NEAR(std::fabs(PathArea(i[0])), 2 * M_PI / 3 - std::sqrt(3) / 2, 2e-3);
}

TEST_F(OperationsTest, KnifeCutOfASquareAndACrossingLine) {
  TestPath square = Square(0, 0, 2, 1);
  TestPath line(0);
  line.Polygon({{-1, 1}, {3, 1}}, false);
  Results r;
  Run(CombineKnifeCut, {&square, &line}, r);
  ASSERT_EQ(r.status, kCombineOk);
  ASSERT_EQ(r.count, 4);
  for (int32_t half = 0; half < 2; ++half) {
    EXPECT_EQ(r.Attributes(half), std::vector<int32_t>{1});
    EXPECT_NEAR(std::fabs(PathArea(r[half])), 2, 1e-12);
  }
  // The two parts of the line outside the square, each open.
  for (int32_t chain = 2; chain < 4; ++chain) {
    EXPECT_EQ(r.Attributes(chain), std::vector<int32_t>{0});
    ASSERT_EQ(r[chain].subpathCount, 1);
    const double* p = r[chain].points;
    EXPECT_DOUBLE_EQ(std::fabs(p[6] - p[0]), 1);
  }
}

TEST_F(OperationsTest, KnifeLineInsideCutsNothing) {
  TestPath square = Square(0, 0, 4, 1);
  TestPath line(0);
  line.Polygon({{1, 1}, {3, 2}}, false);
  Results r;
  Run(CombineKnifeCut, {&square, &line}, r);
  ASSERT_EQ(r.status, kCombineOk);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.Attributes(0), std::vector<int32_t>{1});
  // The outline, and the line there and back as a hole of no area.
  ASSERT_EQ(r.Counts(0), (std::vector<int32_t>{16, 8}));
  EXPECT_NEAR(std::fabs(PathArea(r[0])), 16, 1e-12);
}

TEST_F(OperationsTest, OpenSubpaths) {
  // Closed by a straight segment for the intersection.
  TestPath open(1);
  open.Polygon({{0, 0}, {4, 0}, {0, 4}}, false);
  TestPath big = Square(-1, -1, 10, 2);
  Results i;
  Run(CombineIntersect, {&open, &big}, i);
  ASSERT_EQ(i.status, kCombineOk);
  ASSERT_EQ(i.count, 1);
  EXPECT_NEAR(std::fabs(PathArea(i[0])), 8, 1e-12);
  // Kept open by the faces: one region whose outline runs along both sides.
  Results f;
  Run(CombineFaces, {&open}, f);
  ASSERT_EQ(f.status, kCombineOk);
  ASSERT_EQ(f.count, 1);
  EXPECT_EQ(f.Counts(0), std::vector<int32_t>{16});
  EXPECT_NEAR(PathArea(f[0]), 0, 1e-12);
}

TEST_F(OperationsTest, DoubledBoundaryOutsideTheOtherPath) {
  TestPath twice(1);
  twice.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  twice.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  TestPath other = Square(5, 5, 1, 2);
  Results u;
  Run(CombineUnion, {&twice, &other}, u);
  ASSERT_EQ(u.status, kCombineOk);
  ASSERT_EQ(u.count, 1);
  EXPECT_EQ(u.Counts(0), (std::vector<int32_t>{16, 8, 8, 8, 8}));
  EXPECT_EQ(u.Attributes(0), std::vector<int32_t>{2});
}

TEST_F(OperationsTest, SelfIntersectingPath) {
  // A bow tie: two triangles of area 1 each, whichever way round.
  TestPath bow(1);
  bow.Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  TestPath big = Square(-1, -1, 5, 2);
  Results i;
  Run(CombineIntersect, {&bow, &big}, i);
  ASSERT_EQ(i.status, kCombineOk);
  ASSERT_EQ(i.count, 1);
  EXPECT_EQ(i[0].subpathCount, 2);
  double area = 0;
  int32_t first = 0;
  for (int32_t s = 0; s < i[0].subpathCount; ++s) {
    area += std::fabs(SubpathArea(i[0].points + 2 * first, i[0].counts[s]));
    first += i[0].counts[s];
  }
  EXPECT_NEAR(area, 2, 1e-12);
}

}  // namespace
}  // namespace lm::knife::testing
