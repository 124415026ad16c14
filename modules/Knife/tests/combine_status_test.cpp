// The operations' validation and statuses, and damaged input: every case
// answers a status with no results and leaves nothing on the host's heap.
#include <chrono>
#include <limits>

#include "combine_fixture.h"

namespace lm::knife::testing {
namespace {

using StatusTest = CombineTest;

TestPath StatusSquare(double x, double y, double size, int32_t attribute) {
  TestPath p(attribute);
  p.Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
  return p;
}

TEST_F(StatusTest, SinglePathAndOpenPathRules) {
  TestPath square = StatusSquare(0, 0, 1, 1);
  Results one;
  Run(CombineUnion, {&square}, one);
  EXPECT_EQ(one.status, kCombineSinglePath);
  EXPECT_EQ(one.count, 0);
  EXPECT_EQ(one.paths, nullptr);
  TestPath line(7);
  line.Polygon({{0, 0}, {2, 1}, {3, 3}}, false);
  Results cut;
  Run(CombineKnifeCut, {&line}, cut);
  EXPECT_EQ(cut.status, kCombineOk);
  // An open line alone is one chain of open parts with its own attribute.
  ASSERT_EQ(cut.count, 1);
  EXPECT_EQ(cut.Attributes(0), std::vector<int32_t>{7});
}

TEST_F(StatusTest, AttributeCounts) {
  TestPath a = StatusSquare(0, 0, 2, 1), b = StatusSquare(1, 1, 2, 2);
  a.attributes() = {5, 6, 7};
  Results used;
  Run(CombineIntersect, {&a, &b}, used);
  ASSERT_EQ(used.status, kCombineOk);
  ASSERT_EQ(used.count, 1);
  EXPECT_EQ(used.Attributes(0), (std::vector<int32_t>{5, 2}));
  a.attributes().clear();
  Results none;
  Run(CombineIntersect, {&a, &b}, none);
  EXPECT_EQ(none.status, kCombineBadValue);
  EXPECT_EQ(none.count, 0);
}

TEST_F(StatusTest, SubpathShapes) {
  struct Case {
    const char* name;
    std::vector<int32_t> counts;
    int32_t status;
  };
  const Case cases[] = {
      {"no points", {0}, kCombineEmptySubpath},
      {"one point", {1}, kCombineBadPointCount},
      {"six points", {6}, kCombineBadPointCount},
      {"negative count", {-4}, kCombineEmptySubpath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPath p(1);
    p.points().assign(16, 0.0);
    p.counts() = c.counts;
    Results r;
    Run(CombineFaces, {&p}, r);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.count, 0);
  }
}

TEST_F(StatusTest, SegmentsMustJoin) {
  for (const auto& [gap, status] : {std::pair{1e-12, int32_t(kCombineGap)}, {1e-15, int32_t(kCombineOk)}}) {
    SCOPED_TRACE(gap);
    TestPath p(1);
    p.Raw({0, 0, 0, 0, 1, 0, 1, 0, 1 + gap, 0, 1 + gap, 0, 0, 1, 0, 1});
    Results r;
    Run(CombineFaces, {&p}, r);
    EXPECT_EQ(r.status, status);
  }
}

TEST_F(StatusTest, DisjointPathsHaveNoCommonArea) {
  TestPath a = StatusSquare(0, 0, 1, 1), b = StatusSquare(5, 5, 1, 2);
  Results r;
  Run(CombineIntersect, {&a, &b}, r);
  EXPECT_EQ(r.status, kCombineNoResult);
  EXPECT_EQ(r.count, 0);
}

TEST_F(StatusTest, DamagedInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double value;
  };
  for (const Case& c : {Case{"NaN", nan}, Case{"infinity", inf}, Case{"minus infinity", -inf}, Case{"huge", 1e300}}) {
    SCOPED_TRACE(c.name);
    TestPath a = StatusSquare(0, 0, 1, 1), b = StatusSquare(0.5, 0.5, 1, 2);
    a.points()[5] = c.value;
    for (CombineOperation op :
         {CombineFaces, CombineOutline, CombineIntersect, CombineUnion, CombineExclusive, CombineKnifeCut}) {
      Results r;
      Run(op, {&a, &b}, r);
      EXPECT_EQ(r.status, kCombineBadValue);
      EXPECT_EQ(r.count, 0);
    }
  }
  Results empty;
  empty.status = CombineUnion(nullptr, 2, &empty.paths, &empty.count);
  EXPECT_EQ(empty.status, kCombineNoPaths);
  TestPath a = StatusSquare(0, 0, 1, 1);
  CombinePath record = a.Record();
  Results zero;
  zero.status = CombineFaces(&record, 0, &zero.paths, &zero.count);
  EXPECT_EQ(zero.status, kCombineNoPaths);
  record.attributeCount = 4;  // above the path count, the first is used
  Results many;
  many.status = CombineFaces(&record, 1, &many.paths, &many.count);
  EXPECT_EQ(many.status, kCombineOk);
  record.attributeCount = 1;
  EXPECT_EQ(CombineFaces(&record, 1, nullptr, nullptr), kCombineBadValue);
}

TEST_F(StatusTest, ZeroLengthSegmentChangesNothing) {
  TestPath plain = StatusSquare(0, 0, 1, 1);
  TestPath dotted(1);
  dotted.Raw({0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
              1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
  Results a, b;
  Run(CombineFaces, {&plain}, a);
  Run(CombineFaces, {&dotted}, b);
  ASSERT_EQ(a.status, kCombineOk);
  ASSERT_EQ(b.status, kCombineOk);
  ASSERT_EQ(a.count, b.count);
  for (int32_t i = 0; i < a.count; ++i) EXPECT_NEAR(PathArea(a[i]), PathArea(b[i]), 1e-12);
}

TEST_F(StatusTest, TwoMillionSegmentsAreRefusedQuickly) {
  TestPath big(1);
  const int32_t segments = 2'000'000;
  big.points().reserve(size_t(segments) * 8);
  for (int32_t i = 0; i < segments; ++i) {
    const double a0 = 2 * M_PI * i / segments, a1 = 2 * M_PI * (i + 1) / segments;
    big.Segment({std::cos(a0), std::sin(a0)}, {std::cos(a0), std::sin(a0)}, {std::cos(a1), std::sin(a1)},
                {std::cos(a1), std::sin(a1)});
  }
  big.counts().push_back(4 * segments);
  TestPath other = StatusSquare(0, 0, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  Results r;
  Run(CombineUnion, {&big, &other}, r);
  EXPECT_EQ(r.status, kCombineBadValue);
  EXPECT_EQ(r.count, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(StatusTest, IdenticalCallsGiveIdenticalResults) {
  TestPath a(1), b(2);
  a.Circle(0, 0, 2);
  b.Polygon({{-1, -3}, {3, 0}, {0, 3}});
  Results first, second;
  Run(CombineExclusive, {&a, &b}, first);
  Run(CombineExclusive, {&a, &b}, second);
  ASSERT_EQ(first.status, kCombineOk);
  ASSERT_EQ(first.count, second.count);
  for (int32_t i = 0; i < first.count; ++i) {
    ASSERT_EQ(first.Counts(i), second.Counts(i));
    int32_t points = 0;
    for (int32_t c : first.Counts(i)) points += c;
    for (int32_t k = 0; k < 2 * points; ++k) EXPECT_EQ(first[i].points[k], second[i].points[k]);
    EXPECT_EQ(first.Attributes(i), second.Attributes(i));
  }
}

TEST_F(StatusTest, OutOfHeapIsReported) {
  TestPath a = StatusSquare(0, 0, 2, 1), b = StatusSquare(1, 1, 2, 2);
  host.memory().SetLimit(host.memory().liveBytes() + 64);
  Results r;
  Run(CombineUnion, {&a, &b}, r);
  EXPECT_EQ(r.status, kCombineOutOfMemory);
  EXPECT_EQ(r.count, 0);
  host.memory().SetLimit(host::Memory::kDefaultLimit);
}

TEST_F(StatusTest, TablesBeyondAnyDrawingAreOutOfMemory) {
  // 20,000 paths of 4 edges each: two tables of 80,000 x 20,000 bytes.
  std::vector<TestPath> squares;
  for (int32_t i = 0; i < 20000; ++i) squares.push_back(StatusSquare(3.0 * (i % 200), 3.0 * (i / 200), 1, i));
  std::vector<TestPath*> all;
  for (TestPath& s : squares) all.push_back(&s);
  Results r;
  Run(CombineFaces, all, r);
  EXPECT_EQ(r.status, kCombineOutOfMemory);
  EXPECT_EQ(r.count, 0);
}

}  // namespace
}  // namespace lm::knife::testing
