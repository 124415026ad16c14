// Meeting points of two segment pieces as parameter pairs: straight pairs,
// a line against an arc, arcs against arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bezier_math.h"
#include "pair_intersect.h"
#include "pair_state.h"
#include "segment_split.h"

namespace lm::knife {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

// A piece with the directions and bend the segment preparation gives it.
PairSegment Piece(std::initializer_list<Vec2> points) {
  PairSegment s;
  int32_t k = 0;
  for (const Vec2& p : points) {
    s.x[k] = p.x;
    s.y[k] = p.y;
    ++k;
  }
  const MonotoneSplit split = SplitSegmentMonotone(s.x, s.y);
  EXPECT_EQ(split.n, 1) << "the test piece is not monotone";
  s.xDirection = split.xDirection[0];
  s.yDirection = split.yDirection[0];
  s.bend = split.bend[0];
  return s;
}

PairSegment Line(Vec2 a, Vec2 b) { return Piece({a, a, b, b}); }
// A straight piece whose parameter runs evenly along it.
PairSegment EvenLine(Vec2 a, Vec2 b) { return Piece({a, a + (1.0 / 3) * (b - a), a + (2.0 / 3) * (b - a), b}); }

Pairs Intersect(const PairSegment& a, const PairSegment& b, int32_t* error = nullptr) {
  int32_t count = 0;
  double tA[kPairCapacity], tB[kPairCapacity];
  const int32_t code = IntersectSegmentPair(a, b, kPairCapacity, &count, tA, tB);
  if (error != nullptr) *error = code;
  EXPECT_GE(count, 0);
  Pairs out;
  for (int32_t i = 0; i < count; ++i) out.emplace_back(tA[i], tB[i]);
  return out;
}

Bezier ToBezier(const PairSegment& s) {
  return {{{s.x[0], s.y[0]}, {s.x[1], s.y[1]}, {s.x[2], s.y[2]}, {s.x[3], s.y[3]}}};
}

// The meeting point near (s, t), by Newton's method on A(s) = B(t): an
// independent check of the parameters the intersection reports.
std::pair<double, double> Refined(const PairSegment& a, const PairSegment& b, double s, double t) {
  const Bezier ca = ToBezier(a), cb = ToBezier(b);
  for (int32_t i = 0; i < 50; ++i) {
    const Vec2 f = BezierPoint(ca, s) - BezierPoint(cb, t);
    const Vec2 ds = BezierDerivative(ca, s), dt = -1.0 * BezierDerivative(cb, t);
    const double det = Cross(ds, dt);
    if (det == 0) break;
    s -= Cross(f, dt) / det;
    t -= Cross(ds, f) / det;
  }
  return {s, t};
}

void ExpectPairs(const Pairs& got, const Pairs& want, double within = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, within) << "pair " << i;
    EXPECT_NEAR(got[i].second, want[i].second, within) << "pair " << i;
  }
}

struct StraightCase {
  const char* name;
  Vec2 a0, a1, b0, b1;
  Pairs pairs;
  bool even = false;  // control points at the thirds of the chords
};

TEST(PairIntersection, StraightPairs) {
  const StraightCase cases[] = {
      {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, {{0.5, 0.5}}},
      {"crossing off centre", {0, 0}, {8, 0}, {2, -1}, {2, 3}, {{0.25, 0.25}}, true},
      {"touching at an end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, {{1, 0}}},
      {"end on the other's middle", {0, 0}, {10, 0}, {5, 0}, {5, 10}, {{0.5, 0}}},
      {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, {{1, 0.5}, {0.5, 0}}},
      {"collinear overlap, pieces exchanged", {5, 0}, {15, 0}, {0, 0}, {10, 0}, {{0, 0.5}, {0.5, 1}}},
      {"identical", {0, 0}, {10, 5}, {0, 0}, {10, 5}, {{0, 0}, {1, 1}}},
      {"identical, one reversed", {0, 0}, {10, 5}, {10, 5}, {0, 0}, {{1, 0}, {0, 1}}},
      {"contained", {0, 0}, {10, 0}, {2, 0}, {4, 0}, {{0.2, 0}, {0.4, 1}}, true},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, {}},
      {"apart", {0, 0}, {1, 1}, {5, 0}, {6, 1}, {}},
      {"boxes touch, lines miss", {0, 0}, {1, 1}, {1, 0}, {2, 0.5}, {}},
  };
  for (const StraightCase& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t error = 0;
    const auto line = c.even ? EvenLine : Line;
    ExpectPairs(Intersect(line(c.a0, c.a1), line(c.b0, c.b1), &error), c.pairs);
    EXPECT_EQ(error, 0);
  }
}

// A quarter of the unit circle as one cubic, from (1, 0) to (0, 1).
constexpr double kKappa = 0.5522847498307936;
PairSegment QuarterArc(double cx, double cy, double r) {
  return Piece({{cx + r, cy}, {cx + r, cy + kKappa * r}, {cx + kKappa * r, cy + r}, {cx, cy + r}});
}

TEST(PairIntersection, LineThroughQuarterArc) {
  const PairSegment arc = QuarterArc(0, 0, 1);
  const PairSegment line = Line({0, 0}, {1, 1});
  const Pairs got = Intersect(line, arc);
  ASSERT_EQ(got.size(), 1u);
  const auto want = Refined(line, arc, 0.7, 0.5);
  EXPECT_NEAR(want.second, 0.5, 1e-12);  // by symmetry
  ExpectPairs(got, {want});
  // The same pair the other way round.
  ExpectPairs(Intersect(arc, line), {{want.second, want.first}});
}

TEST(PairIntersection, LineCrossingAnArcTwice) {
  const PairSegment arc = QuarterArc(0, 0, 10);
  const PairSegment chord = Line({0, 11}, {11, 0});
  const Pairs got = Intersect(chord, arc);
  ASSERT_EQ(got.size(), 2u);
  for (const auto& [s, t] : got) {
    const auto want = Refined(chord, arc, s, t);
    EXPECT_NEAR(s, want.first, 1e-9);
    EXPECT_NEAR(t, want.second, 1e-9);
  }
}

TEST(PairIntersection, ArcsMeetingTwice) {
  // Quarter arcs of two circles that cross near angles 4 and 86 degrees.
  const PairSegment a = QuarterArc(0, 0, 10);
  const PairSegment b = QuarterArc(-3, -3, 13.5);
  const Pairs got = Intersect(a, b);
  ASSERT_EQ(got.size(), 2u);
  for (const auto& [s, t] : got) {
    const auto want = Refined(a, b, s, t);
    EXPECT_NEAR(s, want.first, 1e-9);
    EXPECT_NEAR(t, want.second, 1e-9);
  }
  EXPECT_NE(std::round(got[0].first * 10), std::round(got[1].first * 10)) << "both pairs at one crossing";
}

TEST(PairIntersection, ArcsCrossingOnce) {
  // A rising and a falling arc.
  const PairSegment a = QuarterArc(0, 0, 10);
  const PairSegment b = Piece({{0, 0}, {5, 0}, {10, 5}, {10, 10}});
  const Pairs got = Intersect(a, b);
  ASSERT_EQ(got.size(), 1u);
  const auto want = Refined(a, b, got[0].first, got[0].second);
  ExpectPairs(got, {want});
}

TEST(PairIntersection, TangentArcsTouchOnce) {
  // An arc and its mirror image across the tangent line at its middle.
  const PairSegment a = QuarterArc(0, 0, 10);
  const Bezier ca = ToBezier(a);
  const Vec2 m = BezierPoint(ca, 0.5);
  const double c = m.x + m.y;  // the mirror line x + y = c
  PairSegment b = a;
  for (int32_t k = 0; k < 4; ++k) {
    b.x[k] = c - a.y[k];
    b.y[k] = c - a.x[k];
  }
  const MonotoneSplit split = SplitSegmentMonotone(b.x, b.y);
  b.xDirection = split.xDirection[0];
  b.yDirection = split.yDirection[0];
  b.bend = split.bend[0];
  const Pairs got = Intersect(a, b);
  ASSERT_FALSE(got.empty());
  // A touching point is only as sharp as the square root of the tolerance.
  for (const auto& [s, t] : got) {
    EXPECT_NEAR(s, 0.5, 1e-5);
    EXPECT_NEAR(t, 0.5, 1e-5);
  }
}

TEST(PairIntersection, IdenticalCurvesReportTheirEnds) {
  const PairSegment a = QuarterArc(2, 1, 5);
  ExpectPairs(Intersect(a, a), {{0, 0}, {1, 1}});
  const PairSegment part = Piece({{3, 0}, {3, 1}, {2, 2}, {1, 2}});
  const Pairs apart = Intersect(QuarterArc(0, 0, 10), part);
  EXPECT_TRUE(apart.empty());
}

// The cubic of `s` between t0 and t1, as a piece of its own.
PairSegment Part(const PairSegment& s, double t0, double t1) {
  const Bezier c = ToBezier(s);
  const Vec2 p0 = BezierPoint(c, t0), p3 = BezierPoint(c, t1);
  const double h = (t1 - t0) / 3;
  return Piece({p0, p0 + h * BezierDerivative(c, t0), p3 - h * BezierDerivative(c, t1), p3});
}

TEST(PairIntersection, CurvesLyingOnEachOther) {
  // The arc runs against x, so its pairs come from its right end first.
  const auto sorted = [](Pairs p) {
    std::sort(p.begin(), p.end());
    return p;
  };
  const PairSegment arc = QuarterArc(0, 0, 10);
  // The middle half of the arc lies on the arc: its two ends are reported.
  ExpectPairs(sorted(Intersect(arc, Part(arc, 0.25, 0.75))), {{0.25, 0}, {0.75, 1}}, 1e-7);
  // Two arcs that share a stretch from 0.5 on the first.
  ExpectPairs(sorted(Intersect(Part(arc, 0, 0.75), Part(arc, 0.5, 1))), {{2.0 / 3, 0}, {1, 0.5}}, 1e-7);
}

// The sampling search alone, as the curved stages hand a pair over to it.
Pairs Sampled(const PairSegment& a, const PairSegment& b, int32_t entryFlag, int32_t* error) {
  int32_t count = 0;
  double tA[kPairCapacity], tB[kPairCapacity];
  PairIntersection pair(a, b, kPairCapacity, &count, tA, tB);
  pair.SamplingSearch(entryFlag);
  *error = pair.error;
  Pairs out;
  for (int32_t i = 0; i < count; ++i) out.emplace_back(tA[i], tB[i]);
  return out;
}

TEST(SamplingSearch, LocatesCrossingsAndCommonStretches) {
  int32_t error = 0;
  // Same-bend arcs crossing twice; the search brackets both.
  const PairSegment a = QuarterArc(0, 0, 10), b = QuarterArc(-3, -3, 13.5);
  const Pairs crossings = Sampled(a, b, 0, &error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(crossings.size(), 2u);
  for (const auto& [s, t] : crossings) {
    const auto want = Refined(a, b, s, t);
    // Within the sample step halved steps + 1 times: far below 1e-9 here.
    EXPECT_NEAR(s, want.first, 1e-9);
    EXPECT_NEAR(t, want.second, 1e-9);
  }
  // A rising and a falling arc, on the x axis (entry of the other stages).
  const PairSegment rising = Piece({{0, 0}, {5, 0}, {10, 5}, {10, 10}});
  const Pairs once = Sampled(a, rising, 1, &error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(once.size(), 1u);
  const auto want = Refined(a, rising, once[0].first, once[0].second);
  EXPECT_NEAR(once[0].first, want.first, 1e-9);
  // Pieces on each other: the clipped stretch's ends, without sampling.
  const Pairs common = Sampled(a, Part(a, 0.2, 0.9), 0, &error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(common.size(), 2u);
  EXPECT_NEAR(std::min(common[0].first, common[1].first), 0.2, 1e-7);
  EXPECT_NEAR(std::max(common[0].first, common[1].first), 0.9, 1e-7);
}

TEST(PairIntersection, PointLikePieceGivesOnlyEnds) {
  const PairSegment dot = Line({5, 0}, {5 + 2e-11, 0});
  ExpectPairs(Intersect(Line({0, 0}, {10, 0}), dot), {});
  ExpectPairs(Intersect(Line({5, 0}, {10, 0}), dot), {{0, 0}});
}

TEST(PairIntersection, OverflowTurnsTheCountNegative) {
  // Two identical straight segments against a capacity of 1.
  const PairSegment a = Line({0, 0}, {1, 1});
  int32_t count = 0;
  double tA[1], tB[1];
  IntersectSegmentPair(a, a, 1, &count, tA, tB);
  EXPECT_EQ(count, -1);
}

}  // namespace
}  // namespace lm::knife
