// The angular dimension's geometry: the vertex of two edges, the rays the
// clicks choose, the measured angle and the arc pieces through the anchor.
#include <cmath>

#include "angular_drawing.h"
#include "angular_geometry.h"
#include "calipers_fixture.h"
#include "dim_geometry.h"
#include "dim_lines.h"
#include "text_block.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

FixedPoint P(double v, double h) { return {F(v), F(h)}; }

class AngularGeometryTest : public CalipersTest {
 protected:
  AngularGeometryTest() { procs().NewDocumentOfKind(kDocumentIllustration); }
  Fixed Value() { return GetDimToolState()->measuredAngle; }
  // The geometry of rays from `vertex` in directions a0 and a1, anchor in direction ca.
  AngularGeometry Rays(double a0, double a1, double ca, double radius = 50) {
    AngularGeometry g{};
    auto at = [](double degrees, double r) {
      const double t = degrees * M_PI / 180;
      return P(100 + r * std::sin(t), 100 + r * std::cos(t));
    };
    g.p[kVertex] = P(100, 100);
    g.p[kRayPoint1] = g.p[kLine1End] = at(a0, 80);
    g.p[kRayPoint2] = g.p[kLine2End] = at(a1, 80);
    g.p[kOtherEnd1] = g.p[kLine1Start] = g.p[kVertex];
    g.p[kOtherEnd2] = g.p[kLine2Start] = g.p[kVertex];
    g.p[kAnchor] = at(ca, radius);
    MeasureAngle(g);
    return g;
  }
};

TEST_F(AngularGeometryTest, VertexAndRaysOfTwoEdges) {
  struct Case {
    const char* name;
    FixedPoint in[kAngularInputs];
    int16_t result;
    FixedPoint vertex, ray1, ray2;
    double value;
  };
  const Case cases[] = {
      // A rectangle's top side and left side meet at its corner.
      {"corner", {P(0, 0), P(0, 100), P(0, 60), P(0, 0), P(100, 0), P(40, 0)}, 0, P(0, 0), P(0, 100), P(100, 0), 90},
      {"two horizontals", {P(0, 0), P(0, 100), P(0, 50), P(10, 0), P(10, 100), P(10, 50)}, -1, {}, {}, {}, 0},
      {"two verticals", {P(0, 0), P(100, 0), P(50, 0), P(0, 10), P(100, 10), P(50, 10)}, -1, {}, {}, {}, 0},
      {"equal slopes", {P(0, 0), P(50, 100), P(25, 50), P(10, 0), P(60, 100), P(35, 50)}, -1, {}, {}, {}, 0},
      {"degenerate edge", {P(5, 5), P(5, 5), P(5, 5), P(0, 0), P(100, 0), P(50, 0)}, -1, {}, {}, {}, 0},
      // An X: the upper half of the falling edge and the right half of the rising one.
      {"x upper right",
       {P(0, 0), P(100, 100), P(25, 25), P(100, 0), P(0, 100), P(25, 75)},
       0,
       P(50, 50),
       P(0, 0),
       P(0, 100),
       90},
      {"x other halves",
       {P(0, 0), P(100, 100), P(75, 75), P(100, 0), P(0, 100), P(75, 25)},
       0,
       P(50, 50),
       P(100, 100),
       P(100, 0),
       90},
      // The same X with both edges drawn the other way.
      {"x reversed",
       {P(100, 100), P(0, 0), P(25, 25), P(0, 100), P(100, 0), P(25, 75)},
       0,
       P(50, 50),
       P(0, 0),
       P(0, 100),
       90},
      // A V whose tip is open: the rays run from the computed vertex.
      {"open v",
       {P(10, 10), P(40, 40), P(12, 12), P(10, 90), P(40, 60), P(39, 61)},
       0,
       P(50, 50),
       P(10, 10),
       P(10, 90),
       90},
      // A far-away vertex of nearly parallel edges does not fit 16.16 points.
      {"nearly parallel", {P(0, 0), P(0, 1000), P(0, 500), P(0.01, 0), P(0.0099, 1000), P(0, 500)}, -1, {}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AngularGeometry g{};
    ASSERT_EQ(IntersectLines(c.in, g), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(g.p[kVertex], c.vertex);
    ChooseRayPoints(c.in, g);
    EXPECT_EQ(g.p[kRayPoint1], c.ray1);
    EXPECT_EQ(g.p[kRayPoint2], c.ray2);
    MeasureAngle(g);
    EXPECT_NEAR(FixedToDouble(Value()), c.value, 0.01);
    EXPECT_EQ(GetDimToolState()->textAngle, 0);
  }
}

TEST_F(AngularGeometryTest, SweepIsSignedAndTheValueIsItsSize) {
  struct Case {
    double a0, a1, sweep;
  };
  for (const Case& c : {Case{0, 30, 30}, Case{30, 0, -30}, Case{0, 200, -160}, Case{350, 20, 30}}) {
    SCOPED_TRACE(c.a1);
    const AngularGeometry g = Rays(c.a0, c.a1, 0);
    EXPECT_NEAR(FixedToDouble(g.sweep), c.sweep, 0.01);
    EXPECT_NEAR(FixedToDouble(Value()), std::fabs(c.sweep), 0.01);
  }
}

TEST_F(AngularGeometryTest, ArcPiecesFollowTheAnchor) {
  struct Case {
    const char* name;
    bool inside;
    double a0, a1, ca, radius, outsideLength;
    double arc1Start, arc1Sweep, arc2Start, arc2Sweep;
  };
  const Case cases[] = {
      {"inside", true, 0, 90, 45, 50, 0, 90, 90, 180, 0},
      {"20 beyond ray 2", true, 0, 90, 110, 50, 0, 90, 90, 180, 20},
      {"20 beyond ray 1", true, 0, 90, 340, 50, 0, 90, 90, 90, -20},
      // As far from both rays: the extension goes to ray 2.
      {"equidistant", true, 0, 90, 225, 50, 0, 90, 90, 180, 135},
      {"stubs", false, 0, 90, 45, 50, 10, 90, -11.46, 180, 11.46},
      // A stub longer than the circle is the whole circle.
      {"stubs of 360", false, 0, 90, 45, 1, 100, 90, -360, 180, 360},
      // A stub reaches an anchor beyond it.
      {"stub to anchor", false, 0, 90, 150, 50, 10, 90, -11.46, 180, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Working().workingFormat.arrowsInside = c.inside ? 1 : 0;
    Working().workingStandard.outsideLineLength = F(c.outsideLength);
    AngularGeometry g = Rays(c.a0, c.a1, c.ca, c.radius);
    LayoutAngularArc(g);
    EXPECT_NEAR(FixedToDouble(g.radius), c.radius, 0.01);
    EXPECT_NEAR(FixedToDouble(g.arc1Start), c.arc1Start, 0.05);
    EXPECT_NEAR(FixedToDouble(g.arc1Sweep), c.arc1Sweep, 0.05);
    EXPECT_NEAR(FixedToDouble(g.arc2Sweep), c.arc2Sweep, 0.05);
    if (c.arc2Sweep != 0) {
      EXPECT_NEAR(FixedToDouble(g.arc2Start), c.arc2Start, 0.05);
    }
    // The arc meets each ray at the anchor's distance.
    EXPECT_NEAR(FixedToDouble(DimPointDistance(g.p[kArcPoint1], g.p[kVertex])), c.radius, 0.01);
    EXPECT_NEAR(FixedToDouble(PointAngle(g.p[kArcPoint2], g.p[kVertex])), c.a1, 0.05);
  }
}

TEST_F(AngularGeometryTest, TheConstrainedAnchorSitsOnTheBisector) {
  AngularGeometry g = Rays(0, 90, 10, 40);
  SnapAnchorToBisector(g);
  EXPECT_NEAR(FixedToDouble(PointAngle(g.p[kAnchor], g.p[kVertex])), 45, 0.05);
  EXPECT_NEAR(FixedToDouble(DimPointDistance(g.p[kAnchor], g.p[kVertex])), 40, 0.01);
}

TEST_F(AngularGeometryTest, FourQuadrantStepsReturnToTheStart) {
  const FixedPoint in[kAngularInputs] = {P(0, 0), P(100, 100), P(25, 25), P(0, 100), P(100, 0), P(25, 75)};
  AngularGeometry g{};
  ASSERT_EQ(IntersectLines(in, g), 0);
  g.p[kLine1Start] = in[kEdge1A], g.p[kLine1End] = in[kEdge1B];
  g.p[kLine2Start] = in[kEdge2A], g.p[kLine2End] = in[kEdge2B];
  ChooseRayPoints(in, g);
  ASSERT_NE(VertexInsideSegment(g.p[kVertex], in[kEdge1A], in[kEdge1B]), 0);
  EXPECT_EQ(VertexInsideSegment(in[kEdge1A], in[kEdge1A], in[kEdge1B]), 0);
  const FixedPoint start1 = g.p[kRayPoint1], start2 = g.p[kRayPoint2];
  FixedPoint seen[4];
  for (FixedPoint& ray : seen) {
    CycleAngularQuadrant(g);
    MeasureAngle(g);
    EXPECT_NEAR(FixedToDouble(Value()), 90, 0.01);
    ray = g.p[kRayPoint1];
  }
  EXPECT_EQ(g.p[kRayPoint1], start1);
  EXPECT_EQ(g.p[kRayPoint2], start2);
  // Each step moved to another angle.
  EXPECT_FALSE(seen[0] == seen[1]);
  EXPECT_FALSE(seen[1] == seen[2]);
}

TEST_F(AngularGeometryTest, WhereAnArcMeetsTheValueBox) {
  // Arc angles: 0 at the top, clockwise; a crossing at 290 is not on 300 to 320.
  EXPECT_FALSE(AngleInArc(F(300), F(20), F(290)));
  EXPECT_TRUE(AngleInArc(F(300), F(20), F(310)));
  EXPECT_TRUE(AngleInArc(F(350), F(20), F(5)));
  EXPECT_TRUE(AngleInArc(F(320), F(-20), F(310)));
  // The circle of radius 50 about (100, 100), the arc from 45 to 135 through 3 o'clock.
  const FixedRect square{F(50), F(50), F(150), F(150)};
  struct Case {
    const char* name;
    FixedRect box;
    int16_t crossings;
  };
  const Case cases[] = {
      {"across the arc", {F(90), F(140), F(110), F(160)}, 2},
      {"over its start", {F(55), F(125), F(75), F(145)}, 1},
      {"away from it", {F(0), F(0), F(20), F(20)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixed angles[2] = {0, 0};
    EXPECT_EQ(CountArcBoxCrossings(square, F(45), F(90), angles, c.box), c.crossings);
    for (int i = 0; i < c.crossings; ++i) EXPECT_TRUE(AngleInArc(F(45), F(90), angles[i]));
  }
  EXPECT_NEAR(FixedToDouble(ArcAngleOfPoint(square, P(100, 150))), 90, 0.01);
  EXPECT_NEAR(FixedToDouble(ArcAngleOfPoint(square, P(150, 100))), 180, 0.01);
}

TEST_F(AngularGeometryTest, BoundsOnlyMeasuresWhatTheDrawingCovers) {
  for (uint16_t inside : {1, 0}) {
    SCOPED_TRACE(inside);
    Working().workingFormat.arrowsInside = inside;
    AngularGeometry g = Rays(0, 90, 200, 60);
    LayoutAngularArc(g);
    PrepareTrackingTexts(Value(), kDimAngular);
    const FixedRect measured = ComputeAngularBounds(g, {0, 0});
    DimBounds drawn;
    const FixedRect box = PlaceAngularTextBox(g, 0);
    DrawAngularGraphics(g, {0, 0}, drawn, box, 1);
    drawn.Add(FixedPoint{PlaceAngularTextBox(g, 1).top, PlaceAngularTextBox(g, 1).left});
    drawn.Add(FixedPoint{PlaceAngularTextBox(g, 1).bottom, PlaceAngularTextBox(g, 1).right});
    EXPECT_EQ(measured, drawn.rect);
    ResetTrackingText();
  }
}

}  // namespace
}  // namespace lm::calipers::testing
