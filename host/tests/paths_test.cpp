// Paths through HostProcs: the outlines of the basic objects against the
// exact shapes, flattening, curve bounds, reversal, splitting, orientation,
// the parallel path and distances along polylines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/host.h"
#include "host/path_geometry.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"

namespace {

using lm::FixedPoint;
using lm::FixedRect;
using lm::FixedToDouble;
using lm::host::PathPoint;

constexpr lm::Fixed PathsF(double v) { return lm::Fixed(v * 65536.0); }
FixedPoint P(double h, double v) { return {PathsF(v), PathsF(h)}; }
constexpr FixedRect kTestRect{PathsF(0), PathsF(0), PathsF(10), PathsF(20)};

class PathsTest : public testing::Test {
 protected:
  PathsTest() { procs.NewDocumentOfKind(lm::kDocumentIllustration); }

  lm::ObjectRef Shape(int32_t kind, FixedRect frame) {
    const lm::ObjectRef object = procs.NewObject();
    EXPECT_EQ(procs.MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs.SetObjectFrame(object, &frame), 0);
    return object;
  }
  // The object's path block as points; the block is freed.
  std::vector<FixedPoint> PathOf(lm::ObjectRef object, int32_t transformed = 0) {
    lm::MemBlock block = procs.ConvertObjectToPath(object, transformed);
    if (block == nullptr) return {};
    const FixedPoint* first = lm::PointBlockPoints(block);
    std::vector<FixedPoint> points(first, first + lm::PointBlockCount(block));
    procs.FreeMemBlock(block);
    return points;
  }
  static PathPoint At(const std::vector<FixedPoint>& path, size_t segment, double t) {
    PathPoint seg[4];
    for (int k = 0; k < 4; ++k) seg[k] = lm::host::ToPathPoint(path[segment * 4 + size_t(k)]);
    return lm::host::CubicPoint(seg, t);
  }

  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
};

// Ovals, arcs and round-rectangle corners stay within 0.03% of the radii
// from the exact ellipse at every sampled point of every curve.
TEST_F(PathsTest, CurvedOutlinesStayOnTheExactEllipse) {
  struct Case {
    const char* name;
    int32_t kind;
    double start, sweep;      // arcs
    double radiusH, radiusV;  // round rectangles
    size_t segments;
  };
  const Case cases[] = {
      {"oval", lm::kObjectOval, 0, 0, 0, 0, 4},
      {"arc 30 + 200", lm::kObjectArc, 30, 200, 0, 0, 3},
      {"arc 300 - 100", lm::kObjectArc, 300, -100, 0, 0, 2},
      {"round rect", lm::kObjectRoundRect, 0, 0, 12, 20, 8},
  };
  const FixedRect frame{PathsF(10), PathsF(20), PathsF(70), PathsF(120)};  // 100 wide, 60 high
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lm::ObjectRef object = Shape(c.kind, frame);
    if (c.kind == lm::kObjectArc) {
      procs.SetObjectField(object, PathsF(c.start), lm::kFieldArcStart);
      procs.SetObjectField(object, PathsF(c.sweep), lm::kFieldArcSweep);
    }
    if (c.kind == lm::kObjectRoundRect) {
      const FixedPoint radii{PathsF(c.radiusV), PathsF(c.radiusH)};
      ASSERT_EQ(procs.SetObjectCornerRadii(object, &radii), 0);
    }
    const std::vector<FixedPoint> path = PathOf(object);
    ASSERT_EQ(path.size(), c.segments * 4);
    size_t curves = 0;
    for (size_t s = 0; s < c.segments; ++s) {
      const bool straight = path[s * 4] == path[s * 4 + 1] && path[s * 4 + 2] == path[s * 4 + 3];
      if (straight) continue;
      ++curves;
      for (double t = 0; t <= 1.0001; t += 0.05) {
        const PathPoint p = At(path, s, t);
        double ch = 70, cv = 40, rh = 50, rv = 30;
        if (c.kind == lm::kObjectRoundRect) {
          rh = c.radiusH, rv = c.radiusV;
          ch = p.h < 70 ? 20 + rh : 120 - rh;
          cv = p.v < 40 ? 10 + rv : 70 - rv;
        }
        const double r = std::hypot((p.h - ch) / rh, (p.v - cv) / rv);
        EXPECT_NEAR(r, 1.0, 3e-4) << "segment " << s << " t " << t;
      }
    }
    EXPECT_EQ(curves, c.kind == lm::kObjectRoundRect ? 4u : c.segments);
    if (c.kind == lm::kObjectArc) {
      // The ends sit at the angles, clockwise from 12 o'clock.
      const double a = c.start * M_PI / 180, b = (c.start + c.sweep) * M_PI / 180;
      EXPECT_NEAR(FixedToDouble(path.front().h), 70 + 50 * std::sin(a), 1e-4);
      EXPECT_NEAR(FixedToDouble(path.front().v), 40 - 30 * std::cos(a), 1e-4);
      EXPECT_NEAR(FixedToDouble(path.back().h), 70 + 50 * std::sin(b), 1e-4);
      EXPECT_NEAR(FixedToDouble(path.back().v), 40 - 30 * std::cos(b), 1e-4);
    } else {
      EXPECT_EQ(path.front(), path.back());  // closed
      EXPECT_EQ(procs.GetPathWinding(path.data(), int32_t(path.size())), 1);
    }
  }
}

TEST_F(PathsTest, StraightKindsGiveTheirSegmentsAndTextHasNoPath) {
  const std::vector<FixedPoint> rect = PathOf(Shape(lm::kObjectRect, {PathsF(0), PathsF(0), PathsF(10), PathsF(20)}));
  const std::vector<FixedPoint> expected = {P(0, 0),   P(0, 0),   P(20, 0),  P(20, 0),  P(20, 0), P(20, 0),
                                            P(20, 10), P(20, 10), P(20, 10), P(20, 10), P(0, 10), P(0, 10),
                                            P(0, 10),  P(0, 10),  P(0, 0),   P(0, 0)};
  EXPECT_EQ(rect, expected);

  const lm::ObjectRef polygon = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectPolygon, polygon);
  const FixedPoint corners[] = {P(0, 0), P(10, 0), P(10, 10)};
  ASSERT_EQ(procs.SetObjectPoints(polygon, corners, 3), 0);
  EXPECT_EQ(PathOf(polygon).size(), 8u);  // open: two segments
  procs.SetObjectFlags(polygon, lm::kObjectClosed, 1);
  const std::vector<FixedPoint> closed = PathOf(polygon);
  ASSERT_EQ(closed.size(), 12u);
  EXPECT_EQ(closed.back(), corners[0]);

  EXPECT_EQ(procs.ConvertObjectToPath(Shape(lm::kObjectText, {PathsF(0), PathsF(0), PathsF(10), PathsF(10)}), 0),
            nullptr);
  EXPECT_EQ(procs.ConvertObjectToPath(-1, 0), nullptr);
}

TEST_F(PathsTest, BezierPathWithAGapIsTwoSubpathsAndFollowsTheTransformation) {
  const lm::ObjectRef curve = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectBezier, curve);
  const FixedPoint points[] = {P(0, 0),   P(0, 0),   P(10, 0),  P(10, 0),    // one subpath
                               P(50, 50), P(60, 40), P(70, 60), P(80, 50)};  // another
  ASSERT_EQ(procs.SetObjectPoints(curve, points, 8), 0);
  lm::KnifePath path{};
  ASSERT_EQ(procs.GetObjectBezierPath(curve, nullptr, 1, &path), 0);
  ASSERT_EQ(path.subpathCount, 2);
  EXPECT_EQ(path.counts[0], 4);
  EXPECT_EQ(path.counts[1], 4);
  EXPECT_EQ(path.totalPoints, 8);
  EXPECT_DOUBLE_EQ(path.points[8], 50);  // x then y
  EXPECT_DOUBLE_EQ(path.points[9], 50);
  procs.FreeMemBlock(path.counts);
  procs.FreeMemBlock(path.points);

  // A turned rectangle keeps its frame and carries a transformation; the
  // transformed path is the turned outline, the plain one the frame.
  const lm::ObjectRef rect = Shape(lm::kObjectRect, {PathsF(0), PathsF(0), PathsF(10), PathsF(20)});
  const FixedPoint pivot{0, 0};
  ASSERT_EQ(procs.RotateObject(rect, PathsF(90), &pivot), 0);
  const std::vector<FixedPoint> plain = PathOf(rect, 0), turned = PathOf(rect, 1);
  ASSERT_EQ(turned.size(), 16u);
  EXPECT_EQ(plain[2], P(20, 0));
  // Counter-clockwise on screen: the right-hand corner (20, 0) goes up to (0, -20).
  EXPECT_NEAR(FixedToDouble(turned[2].h), 0, 1e-3);
  EXPECT_NEAR(FixedToDouble(turned[2].v), -20, 1e-3);

  // A matrix after the object's own: shifted by (5, 7).
  const lm::Matrix shift{{1, 0, 0, 0, 1, 0, 5, 7, 1}};
  ASSERT_EQ(procs.GetObjectBezierPath(rect, &shift, 0, &path), 0);
  EXPECT_DOUBLE_EQ(path.points[0], 5);
  EXPECT_DOUBLE_EQ(path.points[1], 7);
  procs.FreeMemBlock(path.counts);
  procs.FreeMemBlock(path.points);

  const lm::ObjectRef text = Shape(lm::kObjectText, {PathsF(0), PathsF(0), PathsF(10), PathsF(10)});
  EXPECT_NE(procs.GetObjectBezierPath(text, nullptr, 1, &path), 0);
  EXPECT_EQ(path.counts, nullptr);
}

TEST_F(PathsTest, FlatteningKeepsEveryCurvePointWithinTheTolerance) {
  const FixedPoint seg[4] = {P(0, 0), P(150, 0), P(-50, 100), P(100, 100)};
  PathPoint exact[4];
  for (int k = 0; k < 4; ++k) exact[k] = lm::host::ToPathPoint(seg[k]);
  size_t previousCount = 0;
  for (double tolerance : {2.0, 0.5, 0.01}) {
    SCOPED_TRACE(tolerance);
    std::vector<PathPoint> line;
    procs.FlattenCurveSegment(
        seg, PathsF(tolerance),
        [](lm::Fixed h, lm::Fixed v, void* data) {
          static_cast<std::vector<PathPoint>*>(data)->push_back({FixedToDouble(h), FixedToDouble(v)});
        },
        &line);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), exact[0]);
    EXPECT_EQ(line.back(), exact[3]);
    EXPECT_GT(line.size(), previousCount);
    previousCount = line.size();
    double worst = 0;
    for (int i = 0; i <= 1000; ++i) {
      const PathPoint c = lm::host::CubicPoint(exact, i / 1000.0);
      const lm::host::NearestOnPath near = lm::host::NearestPointOnPolyline(line, c);
      worst = std::max(worst, std::hypot(near.point.h - c.h, near.point.v - c.v));
    }
    EXPECT_LE(worst, tolerance + 1e-4);
  }
}

// Bounds come from the curve, not its control points: the extremes of these
// segments lie inside them.
TEST_F(PathsTest, BezierBoundsFindExtremesInsideSegments) {
  struct Case {
    const char* name;
    std::vector<FixedPoint> points;
  };
  const Case cases[] = {
      {"arch", {P(0, 0), P(0, -80), P(100, -80), P(100, 0)}},
      {"s-curve", {P(0, 0), P(150, 0), P(-50, 100), P(100, 100)}},
      {"two segments", {P(0, 0), P(0, -80), P(100, -80), P(100, 0), P(100, 0), P(140, 30), P(140, 60), P(100, 90)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::byte> block(lm::PointBlockBytes(uint32_t(c.points.size())));
    *reinterpret_cast<lm::PointBlockHeader*>(block.data()) = {0, int32_t(c.points.size())};
    std::copy(c.points.begin(), c.points.end(), lm::PointBlockPoints(block.data()));
    FixedRect bounds{};
    ASSERT_EQ(procs.CalcBezierBounds(block.data(), &bounds), 0);
    double top = 1e9, left = 1e9, bottom = -1e9, right = -1e9;
    for (size_t s = 0; s < c.points.size() / 4; ++s) {
      for (int i = 0; i <= 10000; ++i) {
        const PathPoint p = At(c.points, s, i / 10000.0);
        top = std::min(top, p.v), left = std::min(left, p.h), bottom = std::max(bottom, p.v),
        right = std::max(right, p.h);
      }
    }
    EXPECT_NEAR(FixedToDouble(bounds.top), top, 1e-3);
    EXPECT_NEAR(FixedToDouble(bounds.left), left, 1e-3);
    EXPECT_NEAR(FixedToDouble(bounds.bottom), bottom, 1e-3);
    EXPECT_NEAR(FixedToDouble(bounds.right), right, 1e-3);
    EXPECT_LE(FixedToDouble(bounds.top), top);
    EXPECT_GE(FixedToDouble(bounds.right), right);
  }
  // The arch peaks at three quarters of its control height.
  const FixedPoint arch[] = {P(0, 0), P(0, -80), P(100, -80), P(100, 0)};
  std::vector<std::byte> block(lm::PointBlockBytes(4));
  *reinterpret_cast<lm::PointBlockHeader*>(block.data()) = {0, 4};
  std::copy(std::begin(arch), std::end(arch), lm::PointBlockPoints(block.data()));
  FixedRect bounds{};
  procs.CalcBezierBounds(block.data(), &bounds);
  EXPECT_EQ(bounds, (FixedRect{PathsF(-60), 0, 0, PathsF(100)}));

  // A block whose count runs past its end is refused.
  lm::MemBlock shortBlock = procs.AllocMemBlock(lm::PointBlockBytes(2), 0x40);
  *static_cast<lm::PointBlockHeader*>(shortBlock) = {0, 4};
  EXPECT_NE(procs.CalcBezierBounds(shortBlock, &bounds), 0);
  procs.FreeMemBlock(shortBlock);
}

// The bounds of an arc of the oval in a 100 x 60 frame centred at (70, 40):
// its ends and the extremes of the oval it passes, in either direction.
TEST_F(PathsTest, ArcBoundsHoldTheEndsAndTheSidesPassed) {
  struct Case {
    int32_t start, sweep;
    double top, left, bottom, right;
  };
  const double s45 = std::sqrt(0.5);
  const Case cases[] = {
      {0, 90, 10, 70, 40, 120},   // top to the right side
      {90, 90, 40, 70, 70, 120},  // right side to the bottom
      {45, 90, 40 - 30 * s45, 70 + 50 * s45, 40 + 30 * s45, 120},
      {300, -100, 25, 20, 40 - 30 * std::cos(200 * M_PI / 180), 70 + 50 * std::sin(200 * M_PI / 180)},
      {350, 20, 10, 70 - 50 * std::sin(10 * M_PI / 180), 40 - 30 * std::cos(10 * M_PI / 180),
       70 + 50 * std::sin(10 * M_PI / 180)},  // passes 12 o'clock
      {120, 360, 10, 20, 70, 120},            // the whole oval
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.sweep);
    FixedRect rect{PathsF(10), PathsF(20), PathsF(70), PathsF(120)};
    procs.GetArcBounds(c.start, c.sweep, &rect, 1);
    const double unit = 1.0 / 65536.0;
    EXPECT_NEAR(FixedToDouble(rect.top), c.top, unit);
    EXPECT_NEAR(FixedToDouble(rect.left), c.left, unit);
    EXPECT_NEAR(FixedToDouble(rect.bottom), c.bottom, unit);
    EXPECT_NEAR(FixedToDouble(rect.right), c.right, unit);
  }
  FixedRect exact{PathsF(10), PathsF(20), PathsF(70), PathsF(120)};
  procs.GetArcBounds(90, 90, &exact, 1);
  EXPECT_EQ(exact, (FixedRect{PathsF(40), PathsF(70), PathsF(70), PathsF(120)})) << "quarter points are exact";
}

TEST_F(PathsTest, ReverseSplitAndWinding) {
  std::vector<FixedPoint> rect = PathOf(Shape(lm::kObjectRect, {PathsF(0), PathsF(0), PathsF(10), PathsF(20)}));
  EXPECT_EQ(procs.GetPathWinding(rect.data(), int32_t(rect.size())), 1);
  procs.ReversePathPoints(rect.data(), int32_t(rect.size()));
  EXPECT_EQ(procs.GetPathWinding(rect.data(), int32_t(rect.size())), -1);
  EXPECT_EQ(rect[0], P(0, 0));
  EXPECT_EQ(rect[2], P(0, 10));  // now down the left side first
  const FixedPoint flat[] = {P(0, 0), P(0, 0), P(10, 0), P(10, 0), P(10, 0), P(10, 0), P(0, 0), P(0, 0)};
  EXPECT_EQ(procs.GetPathWinding(flat, 8), 0);

  const FixedPoint seg[4] = {P(0, 0), P(150, 0), P(-50, 100), P(100, 100)};
  PathPoint exact[4];
  for (int k = 0; k < 4; ++k) exact[k] = lm::host::ToPathPoint(seg[k]);
  FixedPoint pieces[8];
  procs.SplitBezierSegment(seg, PathsF(0.25), pieces);
  EXPECT_EQ(pieces[0], seg[0]);
  EXPECT_EQ(pieces[7], seg[3]);
  EXPECT_EQ(pieces[3], pieces[4]);
  const std::vector<FixedPoint> halves(pieces, pieces + 8);
  for (double u : {0.0, 0.3, 0.7, 1.0}) {
    const PathPoint a = At(halves, 0, u), b = lm::host::CubicPoint(exact, 0.25 * u);
    EXPECT_NEAR(a.h, b.h, 1e-3);
    EXPECT_NEAR(a.v, b.v, 1e-3);
    const PathPoint c = At(halves, 1, u), d = lm::host::CubicPoint(exact, 0.25 + 0.75 * u);
    EXPECT_NEAR(c.h, d.h, 1e-3);
    EXPECT_NEAR(c.v, d.v, 1e-3);
  }
}

TEST_F(PathsTest, ParallelPathMovesAClockwiseOutlineOutwards) {
  const FixedPoint square[] = {P(0, 0), P(100, 0), P(100, 100), P(0, 100), P(0, 0)};
  lm::MemBlock moved = procs.FlattenPath(square, 5, PathsF(10));
  ASSERT_NE(moved, nullptr);
  const FixedPoint* p = lm::PointBlockPoints(moved);
  const std::vector<FixedPoint> got(p, p + lm::PointBlockCount(moved));
  const std::vector<FixedPoint> expected = {P(-10, -10), P(110, -10), P(110, 110), P(-10, 110), P(-10, -10)};
  EXPECT_EQ(got, expected);
  procs.FreeMemBlock(moved);

  // An open line moves to its left; a hairpin corner is bevelled, not spiked.
  const FixedPoint hairpin[] = {P(0, 0), P(100, 0), P(0, 1)};
  moved = procs.FlattenPath(hairpin, 3, PathsF(5));
  ASSERT_NE(moved, nullptr);
  p = lm::PointBlockPoints(moved);
  EXPECT_EQ(lm::PointBlockCount(moved), 4);
  EXPECT_EQ(p[0], P(0, -5));
  for (int i = 0; i < lm::PointBlockCount(moved); ++i) EXPECT_LT(FixedToDouble(p[i].h), 110);
  procs.FreeMemBlock(moved);

  moved = procs.FlattenPath(square, 5, 0);
  EXPECT_EQ(std::vector<FixedPoint>(lm::PointBlockPoints(moved), lm::PointBlockPoints(moved) + 5),
            std::vector<FixedPoint>(std::begin(square), std::end(square)));
  procs.FreeMemBlock(moved);
}

TEST_F(PathsTest, DistancesAlongAPolyline) {
  const FixedPoint line[] = {P(0, 0), P(100, 0), P(100, 50)};  // 150 long
  FixedPoint at{};
  EXPECT_EQ(procs.PointAtPathDistance(line, 3, PathsF(120), nullptr, &at), 1);
  EXPECT_EQ(at, P(100, 20));
  EXPECT_EQ(procs.PointAtPathDistance(line, 3, PathsF(-5), nullptr, &at), 0);
  EXPECT_EQ(at, P(0, 0));
  EXPECT_EQ(procs.PointAtPathDistance(line, 3, PathsF(500), nullptr, &at), 1);
  EXPECT_EQ(at, P(100, 50));
  EXPECT_EQ(procs.PointAtPathDistance(line, 0, PathsF(1), nullptr, &at), -1);

  // Walking forward with the cache gives what walking from the start gives,
  // and a step back is still right.
  lm::PathDistanceCache cache{};
  for (double d : {10.0, 60.0, 99.0, 120.0, 149.0, 30.0}) {
    FixedPoint cached{}, plain{};
    const int32_t s = procs.PointAtPathDistance(line, 3, PathsF(d), &cache, &cached);
    EXPECT_EQ(s, procs.PointAtPathDistance(line, 3, PathsF(d), nullptr, &plain)) << d;
    EXPECT_EQ(cached, plain) << d;
  }

  // From the end: 20 back from (100, 50) on the segment that runs 2 -> 1.
  cache = {};
  EXPECT_EQ(procs.PointAtPathDistanceFromEnd(line, 3, PathsF(20), &cache, &at), 2);
  EXPECT_EQ(at, P(100, 30));
  EXPECT_EQ(procs.PointAtPathDistanceFromEnd(line, 3, PathsF(140), &cache, &at), 1);
  EXPECT_EQ(at, P(10, 0));

  const FixedPoint target = P(110, 30);
  FixedPoint nearest{};
  lm::Fixed along = 0, length = 0;
  EXPECT_EQ(procs.FindPathSegmentAt(line, 3, &target, &nearest, &along, &length), 1);
  EXPECT_EQ(nearest, P(100, 30));
  EXPECT_EQ(along, PathsF(130));
  EXPECT_EQ(length, PathsF(150));

  const FixedPoint o = P(0, 0), right = P(100, 0), up = P(0, -100), down = P(0, 100);
  EXPECT_EQ(procs.SegmentAngle(&o, &right), 0);
  EXPECT_NEAR(FixedToDouble(procs.SegmentAngle(&o, &up)), M_PI / 2, 1e-4);
  EXPECT_NEAR(FixedToDouble(procs.SegmentAngle(&o, &down)), -M_PI / 2, 1e-4);
}

TEST_F(PathsTest, ObjectAreasAreClosedPolygonsThatBecomePathBlocks) {
  const lm::ObjectRef oval = Shape(lm::kObjectOval, {PathsF(0), PathsF(0), PathsF(60), PathsF(100)});
  lm::MemBlock areas = nullptr;
  ASSERT_EQ(procs.FlattenObjectToAreas(&areas, oval, 1, 0, 0.5), 0);
  ASSERT_NE(areas, nullptr);
  const int32_t n = lm::PointBlockCount(areas);
  EXPECT_EQ(procs.GetBlockSize(areas), lm::PointBlockBytes(uint32_t(n)));  // one area
  const FixedPoint* p = lm::PointBlockPoints(areas);
  EXPECT_EQ(p[0], p[n - 1]);
  lm::host::Polyline polygon;
  for (int i = 0; i < n; ++i) polygon.push_back(lm::host::ToPathPoint(p[i]));
  // Chords cut inside the curve by at most the flatness.
  const double area = lm::host::SignedArea(polygon), exact = M_PI * 50 * 30;
  EXPECT_LT(area, exact);
  EXPECT_GT(area, M_PI * 49.5 * 29.5);

  ASSERT_EQ(procs.ConvertUrlArea(&areas), 1);
  EXPECT_EQ(lm::PointBlockCount(areas), 4 * (n - 1));
  p = lm::PointBlockPoints(areas);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[4 * (n - 1) - 1], p[0]);
  FixedRect bounds{};
  ASSERT_EQ(procs.CalcBezierBounds(areas, &bounds), 0);
  EXPECT_NEAR(FixedToDouble(bounds.right), 100, 0.01);
  EXPECT_NEAR(FixedToDouble(bounds.bottom), 60, 0.01);
  procs.FreeMemBlock(areas);

  const lm::ObjectRef text = Shape(lm::kObjectText, {PathsF(0), PathsF(0), PathsF(10), PathsF(10)});
  EXPECT_NE(procs.FlattenObjectToAreas(&areas, text, 1, 0, 0.5), 0);
  EXPECT_EQ(areas, nullptr);
}

// A module's shapes are the curves the host draws for its own objects of the
// same frame, whichever corner order the rectangle comes in.
TEST_F(PathsTest, ShapePathsAreTheOutlinesOfTheHostsObjects) {
  const FixedRect frame{PathsF(10), PathsF(20), PathsF(70), PathsF(120)};
  const FixedRect reversed{frame.bottom, frame.right, frame.top, frame.left};
  auto pathOf = [this](lm::MemBlock block) {
    std::vector<FixedPoint> points;
    if (block == nullptr) return points;
    points.assign(lm::PointBlockPoints(block), lm::PointBlockPoints(block) + lm::PointBlockCount(block));
    EXPECT_EQ(procs.GetBlockSize(block), lm::PointBlockBytes(uint32_t(points.size())));
    procs.FreeMemBlock(block);
    return points;
  };
  const std::vector<FixedPoint> rect = PathOf(Shape(lm::kObjectRect, frame));
  EXPECT_EQ(pathOf(procs.MakeRoundRectPath(&reversed, 0, 0, 3)), rect);
  EXPECT_EQ(pathOf(procs.MakeRoundRectPath(&frame, PathsF(30), PathsF(30), 3)), rect);  // corners only for form 4
  EXPECT_EQ(pathOf(procs.MakeRoundRectPath(&frame, 0, 0, 4)), rect);

  // Corner sizes are the corner oval's whole width and height.
  const lm::ObjectRef round = Shape(lm::kObjectRoundRect, frame);
  const FixedPoint radii{PathsF(20), PathsF(12)};
  ASSERT_EQ(procs.SetObjectCornerRadii(round, &radii), 0);
  EXPECT_EQ(pathOf(procs.MakeRoundRectPath(&frame, PathsF(24), PathsF(40), 4)), PathOf(round));
  // Corners larger than the rectangle are cut to it.
  const lm::ObjectRef full = Shape(lm::kObjectRoundRect, frame);
  const FixedPoint halves{PathsF(30), PathsF(50)};
  ASSERT_EQ(procs.SetObjectCornerRadii(full, &halves), 0);
  EXPECT_EQ(pathOf(procs.MakeRoundRectPath(&frame, PathsF(500), PathsF(500), 4)), PathOf(full));

  EXPECT_EQ(pathOf(procs.MakeRoundRectPath(&reversed, 0, 0, 5)), PathOf(Shape(lm::kObjectOval, frame)));
  for (int32_t form : {0, 2, 6}) EXPECT_EQ(procs.MakeRoundRectPath(&frame, 0, 0, form), nullptr) << form;

  struct Arc {
    int32_t start, sweep;
  } const arcs[] = {{30, 200}, {300, -100}, {90, 360}, {45, -360}};
  for (const Arc& a : arcs) {
    const lm::ObjectRef arc = Shape(lm::kObjectArc, frame);
    procs.SetObjectField(arc, a.start << 16, lm::kFieldArcStart);
    procs.SetObjectField(arc, a.sweep << 16, lm::kFieldArcSweep);
    const std::vector<FixedPoint> path = pathOf(procs.MakeArcPath(&reversed, a.start, a.sweep, 0));
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(path, PathOf(arc)) << a.start << " " << a.sweep;
  }
  EXPECT_EQ(procs.MakeArcPath(&frame, 30, 0, 0), nullptr);
  EXPECT_EQ(procs.MakeArcPath(&frame, 30, 90, 1), nullptr);
}

TEST_F(PathsTest, PolygonsFromPointsTakeEachCornerOnce) {
  lm::MemBlock path = procs.MakeRoundRectPath(&kTestRect, 0, 0, 3);
  ASSERT_NE(path, nullptr);
  lm::MemBlock polygon = procs.NewPolygonFromPoints(lm::PointBlockPoints(path), lm::PointBlockCount(path), 0, 0);
  procs.FreeMemBlock(path);
  ASSERT_NE(polygon, nullptr);
  const std::vector<FixedPoint> corners = {P(0, 0), P(20, 0), P(20, 10), P(0, 10), P(0, 0)};
  ASSERT_EQ(lm::PointBlockCount(polygon), 5);
  EXPECT_EQ(std::vector<FixedPoint>(lm::PointBlockPoints(polygon), lm::PointBlockPoints(polygon) + 5), corners);
  procs.FreeMemBlock(polygon);

  // An open run is closed on request, and only then.
  const FixedPoint open[] = {P(0, 0), P(5, 0), P(5, 0), P(5, 5)};
  for (int32_t close : {0, 1}) {
    polygon = procs.NewPolygonFromPoints(open, 4, close, 0);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(lm::PointBlockCount(polygon), close ? 4 : 3);
    EXPECT_EQ(lm::PointBlockPoints(polygon)[lm::PointBlockCount(polygon) - 1], close ? open[0] : open[3]);
    procs.FreeMemBlock(polygon);
  }
  EXPECT_EQ(procs.NewPolygonFromPoints(open, 0, 1, 0), nullptr);
  EXPECT_EQ(procs.NewPolygonFromPoints(nullptr, 4, 1, 0), nullptr);
}

// Simplification keeps the ends and the points outside the range exactly,
// and every point it drops lies within the tolerance of the line it keeps.
TEST_F(PathsTest, SimplifyingAPointListKeepsItsShapeWithinTheTolerance) {
  auto block = [&](const std::vector<FixedPoint>& points) {
    lm::MemBlock made = nullptr;
    EXPECT_EQ(procs.NewMemBlock(&made, lm::PointBlockBytes(uint32_t(points.size()))), 0);
    *static_cast<lm::PointBlockHeader*>(made) = {0, int32_t(points.size())};
    std::copy(points.begin(), points.end(), lm::PointBlockPoints(made));
    return made;
  };
  auto pointsOf = [](lm::MemBlock made) {
    const FixedPoint* first = lm::PointBlockPoints(made);
    return std::vector<FixedPoint>(first, first + lm::PointBlockCount(made));
  };
  auto distanceToLine = [](const FixedPoint& p, const std::vector<FixedPoint>& line) {
    double best = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const double ax = FixedToDouble(line[i].h), ay = FixedToDouble(line[i].v);
      const double bx = FixedToDouble(line[i + 1].h) - ax, by = FixedToDouble(line[i + 1].v) - ay;
      const double px = FixedToDouble(p.h) - ax, py = FixedToDouble(p.v) - ay;
      const double length = bx * bx + by * by;
      const double t = length > 0 ? std::clamp((px * bx + py * by) / length, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(px - t * bx, py - t * by));
    }
    return best;
  };
  auto contains = [](const std::vector<FixedPoint>& all, const FixedPoint& p) {
    return std::any_of(all.begin(), all.end(), [&](const FixedPoint& q) { return q.h == p.h && q.v == p.v; });
  };

  std::vector<FixedPoint> wobbly, zigzag;
  for (int i = 0; i <= 2000; ++i) wobbly.push_back(P(i * 0.5 + 0.3, 20.0 + (i % 3) * 0.2));
  for (int i = 0; i <= 10; ++i) zigzag.push_back(P(i * 10.0, i % 2 ? 10.0 : 0.0));
  struct Case {
    const char* name;
    std::vector<FixedPoint> points;
    int32_t first, last;
    double tolerance, step;
    size_t kept;  // the count the host gives
  } cases[] = {
      {"a long wobbly line", wobbly, 1, -1, 0.7, 0.1, 2},
      {"corners well beyond the tolerance", zigzag, 1, -1, 0.7, 0.1, 11},
      {"a range of the list", zigzag, 3, 5, 20.0, 0.0, 10},
      {"steps shorter than the smallest", {P(0, 0), P(0.05, 0), P(0.08, 0), P(5, 5)}, 1, -1, 0.0, 0.1, 2},
      {"no tolerance", zigzag, 1, -1, 0.0, 0.0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::MemBlock list = block(c.points);
    ASSERT_EQ(procs.SimplifyPointList(&list, c.first, c.last, c.tolerance, c.step), 0);
    const std::vector<FixedPoint> kept = pointsOf(list);
    EXPECT_EQ(kept.size(), c.kept);
    EXPECT_EQ(procs.GetBlockSize(list), lm::PointBlockBytes(uint32_t(kept.size())));
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front().h, c.points.front().h);
    EXPECT_EQ(kept.back().v, c.points.back().v);
    for (const FixedPoint& p : kept) EXPECT_TRUE(contains(c.points, p)) << "kept points are the list's own";
    for (const FixedPoint& p : c.points) EXPECT_LE(distanceToLine(p, kept), std::max(c.tolerance, c.step) + 1e-9);
    procs.FreeMemBlock(list);
  }

  // What the host cannot take leaves the block as it was.
  lm::MemBlock list = block(zigzag);
  FixedPoint onStack[3] = {P(0, 0), P(1, 1), P(2, 2)};
  lm::MemBlock foreign = onStack;
  EXPECT_EQ(procs.SimplifyPointList(nullptr, 1, -1, 0.7, 0.1), lm::kFileParamError);
  EXPECT_EQ(procs.SimplifyPointList(&foreign, 1, -1, 0.7, 0.1), lm::kFileParamError);
  for (const auto& [first, last] : {std::pair{0, -1}, std::pair{1, 12}, std::pair{6, 5}})
    EXPECT_EQ(procs.SimplifyPointList(&list, first, last, 0.7, 0.1), lm::kFileParamError) << first << " " << last;
  EXPECT_EQ(pointsOf(list).size(), zigzag.size());
  procs.FreeMemBlock(list);
}

// A frame across the whole 16.16 range (what an import of a page-sized clip
// can ask for) is taken and left again without its width overflowing.
TEST_F(PathsTest, AFrameAcrossTheWholeRangeIsSetAndLeft) {
  const lm::ObjectRef rect = Shape(lm::kObjectRect, {PathsF(0), PathsF(0), PathsF(10), PathsF(20)});
  constexpr lm::Fixed kLeast = std::numeric_limits<lm::Fixed>::min(), kMost = std::numeric_limits<lm::Fixed>::max();
  const FixedRect whole{kLeast, kLeast, kMost, kMost};
  ASSERT_EQ(procs.SetObjectFrame(rect, &whole), 0);
  FixedRect frame{};
  ASSERT_EQ(procs.GetObjectFrame(rect, &frame), 0);
  EXPECT_LT(FixedToDouble(frame.left), -30000);
  EXPECT_GT(FixedToDouble(frame.right), 30000);
  const FixedRect back{PathsF(1), PathsF(2), PathsF(11), PathsF(22)};
  ASSERT_EQ(procs.SetObjectFrame(rect, &back), 0);
  ASSERT_EQ(procs.GetObjectFrame(rect, &frame), 0);
  EXPECT_NEAR(FixedToDouble(frame.top), 1, 1e-3);
  EXPECT_NEAR(FixedToDouble(frame.left), 2, 1e-3);
  EXPECT_NEAR(FixedToDouble(frame.bottom), 11, 1e-3);
  EXPECT_NEAR(FixedToDouble(frame.right), 22, 1e-3);
}

}  // namespace

// An object's geometry taken as one block and given back: a Bezier path's
// points, an arc's angles and frame and a transformation come back exactly;
// a block of another kind, or cut short, is refused and changes nothing.
TEST_F(PathsTest, AShapeBlockPutsTheGeometryBackExactly) {
  const lm::ObjectRef curve = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectBezier, curve);
  const FixedPoint points[] = {P(0.1, 0.2), P(10.3, -4.7), P(20.9, 15.5), P(30.01, 0.02)};
  ASSERT_EQ(procs.SetObjectPoints(curve, points, 4), 0);
  procs.RecalcObjectBounds(curve, 0);
  lm::MemBlock shape = procs.GetObjectShape(curve);
  ASSERT_NE(shape, nullptr);
  const uint32_t size = procs.GetBlockSize(shape);
  FixedRect bounds{};
  procs.GetObjectBounds(curve, &bounds);
  const FixedPoint moved[] = {P(5, 5), P(6, 6), P(7, 7), P(8, 8), P(9, 9), P(10, 10), P(11, 11), P(12, 12)};
  ASSERT_EQ(procs.SetObjectPoints(curve, moved, 8), 0);
  procs.RecalcObjectBounds(curve, 0);
  ASSERT_EQ(procs.SetObjectShape(curve, shape, size), 0);
  const auto pointsOf = [&](lm::ObjectRef object) {
    lm::MemBlock block = procs.GetObjectPoints(object, 1);
    std::vector<FixedPoint> list(lm::PointBlockPoints(block), lm::PointBlockPoints(block) + lm::PointBlockCount(block));
    procs.FreeMemBlock(block);
    return list;
  };
  EXPECT_EQ(pointsOf(curve), std::vector<FixedPoint>(points, points + 4));
  FixedRect now{};
  procs.GetObjectBounds(curve, &now);
  EXPECT_EQ(now, bounds);

  // Cut short, or of another kind: refused, the object as it was.
  EXPECT_NE(procs.SetObjectShape(curve, shape, size - 8), 0);
  const lm::ObjectRef arc = Shape(lm::kObjectArc, {PathsF(10), PathsF(20), PathsF(70), PathsF(120)});
  ASSERT_EQ(procs.SetShapeParameters(arc, lm::IntToFixed(30), lm::IntToFixed(200)), 0);
  ASSERT_EQ(procs.RotateObject(arc, lm::IntToFixed(15), nullptr), 0);
  EXPECT_NE(procs.SetObjectShape(arc, shape, size), 0);
  procs.FreeMemBlock(shape);

  const std::vector<FixedPoint> arcPath = PathOf(arc, 1);
  lm::MemBlock arcShape = procs.GetObjectShape(arc);
  ASSERT_NE(arcShape, nullptr);
  ASSERT_EQ(procs.SetShapeParameters(arc, lm::IntToFixed(90), lm::IntToFixed(45)), 0);
  const FixedRect other{PathsF(0), PathsF(0), PathsF(5), PathsF(5)};
  ASSERT_EQ(procs.SetObjectFrame(arc, &other), 0);
  ASSERT_NE(PathOf(arc, 1), arcPath);
  ASSERT_EQ(procs.SetObjectShape(arc, arcShape, procs.GetBlockSize(arcShape)), 0);
  EXPECT_EQ(PathOf(arc, 1), arcPath) << "frame, angles and turn back";
  procs.FreeMemBlock(arcShape);
  EXPECT_EQ(procs.GetObjectShape(Shape(lm::kObjectText, kTestRect)), nullptr);
}
