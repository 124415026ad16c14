// Bulged polyline segments as arcs, checked against what a bulge means in
// DXF: the tangent of a quarter of the included angle, so that the arc's
// middle lies |bulge| x chord / 2 from the chord's middle, on the chord's
// right (as the drawing shows it) for a positive bulge, which runs
// counter-clockwise.
#include <gtest/gtest.h>

#include <cmath>

#include "dxf_bulge_arcs.h"
#include "dxf_geometry.h"
#include "dxf_state.h"
#include "engine_host.h"
#include "sdk/fixed.h"
#include "sdk/path_records.h"

namespace lm::cadbridge {
namespace {

constexpr Fixed F(double v) { return Fixed(std::lround(v * 65536.0)); }
FixedPoint P(double h, double v) { return {F(v), F(h)}; }

struct Spot {
  double h, v;
};

// The point of the circle in `box` at a host angle (clockwise from twelve).
Spot OnCircle(const FixedRect& box, double degrees) {
  const double r = FixedToDouble(box.right - box.left) / 2;
  const double ch = FixedToDouble(box.left) + r, cv = FixedToDouble(box.top) + r;
  const double a = degrees * M_PI / 180;
  return {ch + r * std::sin(a), cv - r * std::cos(a)};
}

class DxfBulgeArcTest : public ::testing::Test {
 protected:
  DxfBulgeArcTest() { ResetDxfState(); }
  testing::EngineHost engine;
};

TEST_F(DxfBulgeArcTest, DirectionsSeenFromAPointAreHostAngles) {
  const FixedPoint centre = P(10, 10);
  struct Case {
    FixedPoint point;
    double degrees;
  } const cases[] = {
      {P(10, 0), 0},    {P(20, 10), 90}, {P(10, 20), 180}, {P(0, 10), 270},
      {P(20, 20), 135}, {P(0, 0), 315},  {P(10, 10), 90},  // the same point
  };
  for (const Case& c : cases) EXPECT_NEAR(FixedToDouble(DirectionAngle(c.point, centre)), c.degrees, 1e-3) << c.degrees;
}

TEST_F(DxfBulgeArcTest, BulgesGiveArcsThroughBothEndsWithTheirSagitta) {
  struct Case {
    Spot p1, p2;
    double bulge;
    int16_t sweep;
  } const cases[] = {
      {{0, 0}, {2, 0}, 1.0, -180},     {{0, 0}, {2, 0}, -1.0, 180},     {{0, 0}, {2, 0}, 0.5, -106},
      {{0, 0}, {2, 0}, -0.5, 106},     {{0, 0}, {2, 0}, 2.0, -254},     {{0, 0}, {2, 0}, -2.0, 254},
      {{10, 20}, {40, 60}, 0.25, -56}, {{10, 20}, {40, 60}, -3.0, 286}, {{40, 60}, {10, 20}, 1.0, -180},
      {{5, 50}, {5, 10}, 0.1, -23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bulge " << c.bulge << " from (" << c.p1.h << ", " << c.p1.v << ")");
    FixedRect box{};
    int16_t start = 0, sweep = 0;
    ASSERT_TRUE(BulgeArcGeometry(P(c.p1.h, c.p1.v), P(c.p2.h, c.p2.v), F(c.bulge), &box, &start, &sweep));
    EXPECT_EQ(sweep, c.sweep);
    EXPECT_NEAR(FixedToDouble(box.right - box.left), FixedToDouble(box.bottom - box.top), 1e-4);
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 360);
    // Whole host degrees: the ends may be a degree off along the circle.
    const double chord = std::hypot(c.p2.h - c.p1.h, c.p2.v - c.p1.v);
    const double r = FixedToDouble(box.right - box.left) / 2, slack = r * 2 * M_PI / 180;
    const Spot a = OnCircle(box, start), b = OnCircle(box, start + sweep);
    EXPECT_NEAR(std::hypot(a.h - c.p1.h, a.v - c.p1.v), 0, slack);
    EXPECT_NEAR(std::hypot(b.h - c.p2.h, b.v - c.p2.v), 0, slack);
    const Spot middle = OnCircle(box, start + sweep / 2.0);
    const double mh = (c.p1.h + c.p2.h) / 2, mv = (c.p1.v + c.p2.v) / 2;
    EXPECT_NEAR(std::hypot(middle.h - mh, middle.v - mv), std::fabs(c.bulge) * chord / 2, slack);
    // On screen (v down) the right of the chord has a positive cross product.
    const double cross = (c.p2.h - c.p1.h) * (middle.v - mv) - (c.p2.v - c.p1.v) * (middle.h - mh);
    EXPECT_GT(cross * c.bulge, 0);
  }
  FixedRect box{};
  int16_t start = 0, sweep = 0;
  EXPECT_FALSE(BulgeArcGeometry(P(0, 0), P(2, 0), 0, &box, &start, &sweep));
  EXPECT_FALSE(BulgeArcGeometry(P(3, 3), P(3, 3), F(0.5), &box, &start, &sweep));
}

TEST_F(DxfBulgeArcTest, SegmentsBecomeArcsOrBezierPathsByTheImportOption) {
  PolylineVertex first, second;
  first.point = P(10, 20);
  first.colour = 1;
  first.penWidth = F(1);
  second.point = P(50, 20);
  second.bulge = F(0.5);  // the first's bulge is 0: the second's is taken
  FixedRect box{};
  int16_t start = 0, sweep = 0;
  ASSERT_TRUE(BulgeArcGeometry(first.point, second.point, second.bulge, &box, &start, &sweep));

  Import().arcsToBeziers = 0;
  ObjectRef arc = -1;
  ASSERT_EQ(MakeBulgeArc(first, second, &arc), kStatusOk);
  ASSERT_NE(arc, -1);
  EXPECT_EQ(Host().GetObjectKind(arc), 7);
  EXPECT_EQ(Host().GetObjectField(arc, kFieldArcStart), int32_t(start) << 16);
  EXPECT_EQ(Host().GetObjectField(arc, kFieldArcSweep), int32_t(sweep) * kFixedOne);
  FixedRect frame{};
  ASSERT_EQ(Host().GetObjectFrame(arc, &frame), 0);
  EXPECT_EQ(frame, box);
  // The host's arc of that frame bulges below the chord by the sagitta.
  FixedRect bounds = frame;
  Host().GetArcBounds(start, sweep, &bounds, 0);
  EXPECT_NEAR(FixedToDouble(bounds.bottom), 20 + 0.5 * 40 / 2, 0.5);
  EXPECT_NEAR(FixedToDouble(bounds.top), 20, 0.5);
  EXPECT_NEAR(FixedToDouble(bounds.left), 10, 0.5);
  EXPECT_NEAR(FixedToDouble(bounds.right), 50, 0.5);

  Import().arcsToBeziers = 1;
  ObjectRef path = -1;
  ASSERT_EQ(MakeBulgeArc(first, second, &path), kStatusOk);
  ASSERT_NE(path, -1);
  EXPECT_EQ(Host().GetObjectKind(path), 10);
  MemBlock points = Host().GetObjectPoints(path, 1);
  ASSERT_NE(points, nullptr);
  ASSERT_GT(PointBlockCount(points), 0);
  EXPECT_EQ(PointBlockCount(points) % 4, 0);
  const FixedPoint* p = PointBlockPoints(points);
  const Spot begin = OnCircle(box, start), end = OnCircle(box, start + sweep);
  EXPECT_NEAR(FixedToDouble(p[0].h), begin.h, 1e-3);
  EXPECT_NEAR(FixedToDouble(p[0].v), begin.v, 1e-3);
  EXPECT_NEAR(FixedToDouble(p[PointBlockCount(points) - 1].h), end.h, 1e-3);
  EXPECT_NEAR(FixedToDouble(p[PointBlockCount(points) - 1].v), end.v, 1e-3);
  Host().FreeMemBlock(points);
  // The path takes the vertex's pen.
  EXPECT_NE(Host().GetObjectPenInk(path), InkRef(0));

  // Neither vertex bulges, or the ends meet: no arc and no object.
  PolylineVertex flat = second;
  flat.bulge = 0;
  ObjectRef none = 0;
  EXPECT_EQ(MakeBulgeArc(first, flat, &none), kStatusOk);
  EXPECT_EQ(none, -1);
}

TEST_F(DxfBulgeArcTest, ArcsAsBezierPathsFollowTheHostsArc) {
  const FixedRect box{F(0), F(0), F(40), F(40)};
  ObjectRef path = 0;
  ASSERT_EQ(ArcToBezierPath(box, 0, 0, 1, 0, 0, &path), kStatusOk);
  EXPECT_EQ(path, -1);  // no sweep: the host gives no path
  ASSERT_EQ(ArcToBezierPath(box, 0, 90, 1, 0, 0, &path), kStatusOk);
  ASSERT_NE(path, -1);
  FixedRect bounds{};
  ASSERT_EQ(Host().GetObjectBounds(path, &bounds), 0);
  // The quarter from twelve to three o'clock.
  EXPECT_NEAR(FixedToDouble(bounds.left), 20, 0.01);
  EXPECT_NEAR(FixedToDouble(bounds.top), 0, 0.01);
  EXPECT_NEAR(FixedToDouble(bounds.right), 40, 0.01);
  EXPECT_NEAR(FixedToDouble(bounds.bottom), 20, 0.01);
}

}  // namespace
}  // namespace lm::cadbridge
