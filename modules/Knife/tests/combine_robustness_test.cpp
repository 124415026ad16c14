// Random curved paths that loop, cross themselves and each other: every
// operation answers one of its statuses, quickly, and leaves nothing behind.
#include <ctime>
#include <random>

#include "combine_fixture.h"

namespace lm::knife::testing {
namespace {

using RobustnessTest = CombineTest;

// Coordinates on a coarse grid give shared corners, collinear overlaps and
// coincident edges; off the grid, general crossings.
TestPath RandomCurves(std::mt19937& random, int32_t attribute, bool closed, bool grid = false) {
  std::uniform_real_distribution<double> uniform(-5, 5);
  auto coordinate = [&](std::mt19937& r) { return grid ? std::round(uniform(r) / 2) : uniform(r); };
  std::uniform_int_distribution<int32_t> segments(1, 6);
  const int32_t n = segments(random);
  TestPath p(attribute);
  const Point start{coordinate(random), coordinate(random)};
  Point at = start;
  for (int32_t i = 0; i < n; ++i) {
    const Point end = closed && i == n - 1 ? start : Point{coordinate(random), coordinate(random)};
    if (grid && random() % 2 == 0) {
      p.Segment(at, at, end, end);
    } else {
      p.Segment(at, {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}, end);
    }
    at = end;
  }
  p.counts().push_back(4 * n);
  return p;
}

TEST_F(RobustnessTest, RandomCurvesGiveStatusesNotFaults) {
  std::mt19937 random(53);
  const CombineOperation operations[] = {CombineFaces, CombineOutline,   CombineIntersect,
                                         CombineUnion, CombineExclusive, CombineKnifeCut};
  // Processor time, not wall time: a loaded machine must not fail the test.
  const std::clock_t start = std::clock();
  int32_t succeeded = 0;
  for (int32_t round = 0; round < 300; ++round) {
    const bool grid = round % 2 == 1;
    TestPath a = RandomCurves(random, 1, true, grid);
    TestPath b = RandomCurves(random, 2, round % 3 != 0, grid);
    for (CombineOperation op : operations) {
      Results r;
      Run(op, {&a, &b}, r);
      EXPECT_TRUE(r.status == kCombineOk || r.status == kCombineNoResult || r.status == kCombineOddNode ||
                  r.status == kCombineInternal)
          << "round " << round << ": status " << r.status;
      if (r.status == kCombineOk) {
        ++succeeded;
      } else {
        EXPECT_EQ(r.count, 0);
      }
    }
  }
  // Failures are for the odd case, not the rule.
  EXPECT_GT(succeeded, 300 * 6 * 9 / 10);
  EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 60.0);
}

}  // namespace
}  // namespace lm::knife::testing
