// The root finder and the monotone pieces of a segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bezier_math.h"
#include "segment_split.h"

namespace lm::knife {
namespace {

// Bernstein coefficients of the cubic with the given roots (times `scale`).
std::vector<double> FromRoots(std::vector<double> roots, double scale) {
  // Power form c0 + c1 t + c2 t^2 + c3 t^3, then to Bernstein.
  std::vector<double> c{scale};
  for (double r : roots) {
    std::vector<double> next(c.size() + 1, 0);
    for (size_t i = 0; i < c.size(); ++i) {
      next[i] -= r * c[i];
      next[i + 1] += c[i];
    }
    c = next;
  }
  c.resize(4, 0);
  return {c[0], c[0] + c[1] / 3, c[0] + 2 * c[1] / 3 + c[2] / 3, c[0] + c[1] + c[2] + c[3]};
}

struct RootCase {
  const char* name;
  std::vector<double> coefficients;
  std::vector<double> roots;
  std::vector<int32_t> signs;
};

TEST(BernsteinRoots, FindsRootsAndSigns) {
  const RootCase cases[] = {
      {"three simple roots", FromRoots({0.2, 0.5, 0.9}, 1), {0.2, 0.5, 0.9}, {-1, 1, -1, 1}},
      {"one root of a cubic", FromRoots({0.3}, 1), {0.3}, {-1, 1}},
      {"quadratic", FromRoots({0.25, 0.75}, 1), {0.25, 0.75}, {1, -1, 1}},
      {"root at 0 and at 1", FromRoots({0, 1, 0.5}, 1), {0, 0.5, 1}, {}},
      {"linear", {-1, -1.0 / 3, 1.0 / 3, 1}, {0.5}, {-1, 1}},
      {"double root", FromRoots({0.5, 0.5}, 1), {0.5, 0.5}, {1, -1, 1}},
      {"roots outside", FromRoots({-0.5, 1.5, 2}, 1), {}, {}},
      {"positive everywhere", {1, 2, 0.5, 3}, {}, {1}},
      {"negative everywhere", {-1, 0, -2, -3}, {}, {-1}},
      {"tiny scale", FromRoots({0.1, 0.6}, 1e-9), {0.1, 0.6}, {1, -1, 1}},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BernsteinRoots r = FindBernsteinRoots(c.coefficients.data());
    ASSERT_EQ(r.count, int32_t(c.roots.size()));
    for (int32_t i = 0; i < r.count; ++i) EXPECT_NEAR(r.roots[i], c.roots[size_t(i)], 1e-9);
    for (size_t i = 0; i < c.signs.size(); ++i) EXPECT_EQ(r.signs[i], c.signs[i]) << "interval " << i;
  }
  const double zero[4] = {0, 0, 0, 0};
  EXPECT_EQ(FindBernsteinRoots(zero).count, -1);
}

struct SplitCase {
  const char* name;
  double x[4], y[4];
  std::vector<double> cuts;  // the inner cut parameters
  std::vector<int32_t> bends;
};

TEST(MonotonePieces, CutsAtTurnsInflectionsAndCusps) {
  const SplitCase cases[] = {
      {"straight, control points on the ends", {0, 0, 3, 3}, {0, 0, 1, 1}, {}, {0}},
      {"straight, control points inside the chord", {0, 1, 2, 3}, {0, 2, 4, 6}, {}, {0}},
      {"arc turning left", {1, 1, 0.552, 0}, {0, 0.552, 1, 1}, {}, {1}},
      {"S shape at its inflection", {0, 2, 1, 3}, {0, 1, 2, 3}, {0.5}, {1, -1}},
      {"cusp at its parameter", {0, 1, 0, 1}, {0, 1, 1, 0}, {0.5}, {}},
      {"x and y turn at one parameter", {0, 1, 1, 0}, {0, 1, 1, 0}, {0.5}, {0, 0}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MonotoneSplit split = SplitSegmentMonotone(c.x, c.y);
    ASSERT_EQ(split.n, int32_t(c.cuts.size()) + 1);
    EXPECT_EQ(split.t[0], 0);
    EXPECT_EQ(split.t[split.n], 1);
    for (size_t i = 0; i < c.cuts.size(); ++i) EXPECT_NEAR(split.t[i + 1], c.cuts[i], 1e-9);
    for (size_t i = 0; i < c.bends.size(); ++i) EXPECT_EQ(split.bend[i], c.bends[i]) << "piece " << i;
  }
}

TEST(MonotonePieces, DirectionsFollowTheCoordinates) {
  const double x[4] = {0, 0, 1, 1}, y[4] = {0, 2, 2, 0};  // rises then falls
  const MonotoneSplit split = SplitSegmentMonotone(x, y);
  ASSERT_EQ(split.n, 2);
  EXPECT_NEAR(split.t[1], 0.5, 1e-12);
  EXPECT_EQ(split.xDirection[0], 1);
  EXPECT_EQ(split.xDirection[1], 1);
  EXPECT_EQ(split.yDirection[0], 1);
  EXPECT_EQ(split.yDirection[1], -1);
  EXPECT_EQ(split.bend[0], -1);
}

}  // namespace
}  // namespace lm::knife
