// Lengths, points, directions and spread positions along Bezier paths: a
// straight segment, a half circle and a closed square against their exact
// geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/host.h"
#include "host/path_geometry.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"

namespace {

using lm::FixedPoint;
using lm::FixedToDouble;
using lm::host::PathPoint;
using lm::host::Subpath;

std::vector<FixedPoint> Points(const Subpath& path) {
  std::vector<FixedPoint> out;
  for (const PathPoint& p : path) out.push_back(lm::host::ToFixedPoint(p));
  return out;
}

struct Spread {
  std::vector<PathPoint> points;
  std::vector<int32_t> indices;
};

int32_t Collect(const FixedPoint* point, int32_t index, int32_t reserved, void* data) {
  auto* spread = static_cast<Spread*>(data);
  EXPECT_EQ(reserved, 0);
  spread->points.push_back(lm::host::ToPathPoint(*point));
  spread->indices.push_back(index);
  return 1;
}

class PathLengthsTest : public testing::Test {
 protected:
  Spread Distribute(const std::vector<FixedPoint>& path, int32_t n, int32_t mode, int32_t expected) {
    Spread spread;
    EXPECT_EQ(procs.DistributeAlongPath(path.data(), int32_t(path.size()), n, &Collect, &spread, 0, 1.0, mode),
              expected);
    return spread;
  }

  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
};

Subpath Line(PathPoint a, PathPoint b) {
  Subpath path;
  lm::host::AppendLine(path, a, b);
  return path;
}

TEST_F(PathLengthsTest, LengthPointAndDirectionFollowTheExactCurve) {
  // A half circle of radius 50 round (50, 50), from 12 o'clock clockwise.
  const std::vector<FixedPoint> arc = Points(lm::host::ArcSubpath({0, 0, 100, 100}, 0, 180));
  const std::vector<FixedPoint> line = Points(Line({100, 20}, {0, 20}));
  struct Case {
    const char* name;
    const std::vector<FixedPoint>& path;
    double length;  // the exact length
    double at;      // a length along it
    PathPoint point;
    double direction;  // counter-clockwise on screen from increasing h
    double tolerance;  // of the cubic's own approximation
  };
  const double half = std::numbers::pi * 50;
  const Case cases[] = {
      {"straight, right to left", line, 100, 30, {70, 20}, std::numbers::pi, 0.001},
      {"half circle, its middle", arc, half, half / 2, {100, 50}, -std::numbers::pi / 2, 0.03},
      {"half circle, clamped past its end", arc, half, half * 2, {50, 100}, std::numbers::pi, 0.03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(FixedToDouble(procs.BezierPathLength(c.path.data(), int32_t(c.path.size()))), c.length, c.tolerance);
    FixedPoint p{};
    lm::Fixed direction = 0;
    ASSERT_GE(procs.BezierPointAtLength(c.path.data(), int32_t(c.path.size()), lm::DoubleToFixed(c.at), &p, &direction),
              0);
    EXPECT_NEAR(FixedToDouble(p.h), c.point.h, c.tolerance);
    EXPECT_NEAR(FixedToDouble(p.v), c.point.v, c.tolerance);
    EXPECT_NEAR(std::remainder(FixedToDouble(direction) - c.direction, 2 * std::numbers::pi), 0, 0.002);
  }
}

TEST_F(PathLengthsTest, PositionsSpreadEvenlyOnOpenAndClosedPaths) {
  // An open line: the ends and equal gaps between.
  Spread open = Distribute(Points(Line({0, 0}, {100, 0})), 5, lm::kDistributeOpen, 5);
  ASSERT_EQ(open.points.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(open.indices[i], int32_t(i));
    EXPECT_NEAR(open.points[i].h, 25.0 * double(i), 0.001);
  }
  // A closed square of side 100 from its top-left corner: its four corners,
  // the last a gap before the start.
  Spread closed = Distribute(Points(lm::host::RectSubpath({0, 0, 100, 100})), 4, lm::kDistributeClosed, 4);
  const PathPoint corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  ASSERT_EQ(closed.points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(closed.points[i].h, corners[i].h, 0.001);
    EXPECT_NEAR(closed.points[i].v, corners[i].v, 0.001);
  }
  // Every position on a half circle lies on the circle.
  Spread round = Distribute(Points(lm::host::ArcSubpath({0, 0, 100, 100}, 0, 180)), 7, lm::kDistributeOpen, 7);
  for (const PathPoint& p : round.points) EXPECT_NEAR(std::hypot(p.h - 50, p.v - 50), 50, 0.02);
  // One position on an open path is its start.
  Spread one = Distribute(Points(Line({10, 10}, {90, 10})), 1, lm::kDistributeOpen, 1);
  ASSERT_EQ(one.points.size(), 1u);
  EXPECT_NEAR(one.points[0].h, 10, 0.001);
}

TEST_F(PathLengthsTest, PathsWithoutLengthAndBadRequestsPlaceNothing) {
  const std::vector<FixedPoint> dot = Points(Line({5, 5}, {5, 5}));
  const std::vector<FixedPoint> line = Points(Line({0, 0}, {100, 0}));
  Distribute(dot, 3, lm::kDistributeOpen, -1);
  Distribute(std::vector<FixedPoint>(line.begin(), line.begin() + 3), 3, lm::kDistributeOpen, -1);
  Distribute(line, 0, lm::kDistributeOpen, -1);
  const Spread wrongMode = Distribute(line, 3, 2, -1);
  EXPECT_TRUE(wrongMode.points.empty());
  EXPECT_EQ(procs.BezierPointAtLength(line.data(), 3, 0, nullptr, nullptr), -1);
}

TEST_F(PathLengthsTest, SegmentDistanceFindsTheNearestPointAndItsParameter) {
  const std::vector<FixedPoint> line = Points(Line({0, 0}, {100, 0}));
  const std::vector<FixedPoint> arc = Points(lm::host::ArcSubpath({0, 0, 100, 100}, 0, 90));
  struct Case {
    const char* name;
    const std::vector<FixedPoint>& segment;
    PathPoint target;
    double distance;
  };
  const Case cases[] = {
      {"above a line", line, {50, -10}, 10},
      {"beyond a line's end", line, {130, 40}, 50},
      {"inside a quarter circle", arc, {50, 50}, 50},
      {"on a quarter circle",
       arc,
       {50 + 50 * std::cos(std::numbers::pi / 6), 50 - 50 * std::sin(std::numbers::pi / 6)},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FixedPoint target = lm::host::ToFixedPoint(c.target);
    lm::Fixed t = 0;
    EXPECT_NEAR(FixedToDouble(procs.SegmentDistance(c.segment.data(), &target, &t)), c.distance, 0.02);
    PathPoint seg[4];
    for (int k = 0; k < 4; ++k) seg[k] = lm::host::ToPathPoint(c.segment[size_t(k)]);
    const PathPoint nearest = lm::host::CubicPoint(seg, FixedToDouble(t));
    EXPECT_NEAR(std::hypot(nearest.h - c.target.h, nearest.v - c.target.v), c.distance, 0.02);
  }
}

}  // namespace
