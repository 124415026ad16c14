// The layout of linear dimensions: the twelve points, the bands around the
// measured points, outside pieces and leaders, the text angle, the record
// written and read back, and drawing from a record.
#include <cmath>
#include <vector>

#include "calipers_fixture.h"
#include "click_state.h"
#include "dim_linear_layout.h"
#include "dim_settings.h"
#include "dim_standards.h"
#include "host/draw_recording.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

class LayoutTest : public CalipersTest {
 protected:
  LayoutTest() {
    procs().NewDocumentOfKind(kDocumentIllustration);
    EXPECT_TRUE(InitDimToolState(nullptr));
    if (GetDimClickState() == nullptr) {
      EXPECT_TRUE(SetDimClickState(DimClickState{}));
    }
    Working().workingFormat = MakeDimFormat();
    // ANSI in points: gap 4.5, extension 9, outside 18, lead 9.
    BuiltInStandard(Working().workingStandard, 2100);
    ScaleStandardLengths(Working().workingStandard);
  }
  DimToolState& state() { return *GetDimToolState(); }
  DimGeometry Laid(FixedPoint p1, FixedPoint p2, FixedPoint l, int16_t family) {
    DimGeometry g{};
    g.p[kP1] = p1, g.p[kP2] = p2, g.p[kL] = l;
    SetLinearAngles(g, family);
    LayoutLinearGeometry(g, family);
    return g;
  }
  std::vector<std::pair<FixedPoint, FixedPoint>> Lines(const host::RecordingPort& port) {
    std::vector<std::pair<FixedPoint, FixedPoint>> out;
    for (const host::DrawCall& call : port.Of("DrawLine")) {
      out.push_back({{DoubleToFixed(call.points[0].v), DoubleToFixed(call.points[0].h)},
                     {DoubleToFixed(call.points[1].v), DoubleToFixed(call.points[1].h)}});
    }
    return out;
  }
};

TEST_F(LayoutTest, HorizontalPointsFromTheStandard) {
  const DimGeometry g = Laid({F(100), F(100)}, {F(100), F(244)}, {F(50), F(150)}, 1);
  const struct {
    int point;
    FixedPoint at;
  } expected[] = {
      {kD1, {F(50), F(100)}},  {kD2, {F(50), F(244)}},    {kE1s, {F(95.5), F(100)}},
      {kE1e, {F(41), F(100)}}, {kE2s, {F(95.5), F(244)}}, {kE2e, {F(41), F(244)}},
      {kO1, {F(50), F(82)}},   {kO2, {F(50), F(262)}},    {kT, {F(50), F(150)}},
  };
  for (const auto& e : expected) EXPECT_EQ(g.p[e.point], e.at) << e.point;
  EXPECT_EQ(state().labelStyle.textAttribute, 1);
  // The vertical family is the same construction turned: extension lines run level.
  const DimGeometry v = Laid({F(100), F(100)}, {F(244), F(100)}, {F(150), F(50)}, 4);
  EXPECT_EQ(v.p[kD1], (FixedPoint{F(100), F(50)}));
  EXPECT_EQ(v.p[kE1s], (FixedPoint{F(100), F(95.5)}));
  EXPECT_EQ(v.p[kO2], (FixedPoint{F(262), F(50)}));
}

TEST_F(LayoutTest, APlacementInsideAWitnessBandLeavesIt) {
  // Horizontal: to the far edge of the band of P1 (95.5 .. 104.5).
  EXPECT_EQ(Laid({F(100), F(100)}, {F(150), F(244)}, {F(101), F(150)}, 1).p[kL].v, F(95.5));
  EXPECT_EQ(Laid({F(100), F(100)}, {F(150), F(244)}, {F(99), F(150)}, 1).p[kL].v, F(104.5));
  // Overlapping bands act as one (95.5 .. 107.5).
  EXPECT_EQ(Laid({F(100), F(100)}, {F(103), F(244)}, {F(105), F(150)}, 1).p[kL].v, F(95.5));
  // Oblique: to the near edge, in the dimension's own frame.
  const FixedPoint p1{F(100), F(100)};
  FixedPoint l{F(101), F(150)};
  RotatePointAbout(l, p1, IntToFixed(45), 1);
  FixedPoint p2{F(100), F(300)};
  RotatePointAbout(p2, p1, IntToFixed(45), 1);
  FixedPoint laid = Laid(p1, p2, l, 7).p[kL];
  RotatePointAbout(laid, p1, IntToFixed(45), -1);
  EXPECT_NEAR(FixedToDouble(laid.v), 104.5, 0.01);
}

TEST_F(LayoutTest, OutsidePiecesAndLeaders) {
  host::RecordingPort port;
  Working().workingFormat.arrowsInside = 0;
  DimGeometry g = Laid({F(100), F(100)}, {F(100), F(244)}, {F(50), F(150)}, 1);
  DimBounds bounds;
  DrawLinearPieces(g, bounds, nullptr, kPenCopy);
  auto lines = Lines(port);
  ASSERT_EQ(lines.size(), 4u);  // two extension lines and two outside pieces
  EXPECT_EQ(lines[2], (std::pair<FixedPoint, FixedPoint>{g.p[kO1], g.p[kD1]}));
  EXPECT_EQ(lines[3], (std::pair<FixedPoint, FixedPoint>{g.p[kO2], g.p[kD2]}));

  // Beyond D2 with the leader on the right: D2 to L, and the label starts
  // a lead length right of it.
  port.Clear();
  Working().workingFormat.arrowsInside = 1;
  Working().workingFormat.leaderSide = 3;
  g = Laid({F(100), F(100)}, {F(100), F(244)}, {F(50), F(300)}, 1);
  EXPECT_EQ(g.p[kT], (FixedPoint{F(50), F(309)}));
  EXPECT_EQ(state().labelStyle.textAttribute, 0);
  DrawLinearPieces(g, bounds, nullptr, kPenCopy);
  lines = Lines(port);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], (std::pair<FixedPoint, FixedPoint>{g.p[kD2], g.p[kL]}));
  EXPECT_EQ(lines[4], (std::pair<FixedPoint, FixedPoint>{g.p[kL], g.p[kT]}));
  // On the left the label ends a lead length left of L.
  Working().workingFormat.leaderSide = 2;
  g = Laid({F(100), F(100)}, {F(100), F(244)}, {F(50), F(20)}, 1);
  EXPECT_EQ(g.p[kT], (FixedPoint{F(50), F(11)}));
  EXPECT_EQ(state().labelStyle.textAttribute, -1);
}

TEST_F(LayoutTest, TextAnglesNeverReadUpsideDown) {
  Working().workingFormat.textDisplay = 3;  // aligned
  DimGeometry g{};
  g.p[kP1] = {F(100), F(100)};
  g.p[kP2] = {F(50), F(0)};  // up and left: between 180 and 270
  SetLinearAngles(g, 7);
  EXPECT_GT(state().dimensionAngle, IntToFixed(180));
  EXPECT_LT(state().dimensionAngle, IntToFixed(270));
  EXPECT_EQ(state().textAngle, state().dimensionAngle - IntToFixed(180));
  g.p[kP2] = {F(200), F(100)};  // straight down: 90 reads as 270
  SetLinearAngles(g, 7);
  EXPECT_EQ(state().textAngle, IntToFixed(270));
  Working().workingFormat.textDisplay = 2;  // Horz/90: only upright lines turn
  SetLinearAngles(g, 4);
  EXPECT_EQ(state().textAngle, IntToFixed(270));
  SetLinearAngles(g, 1);
  EXPECT_EQ(state().textAngle, 0);
}

TEST_F(LayoutTest, TheRecordReadsBackAndFollowsItsFrame) {
  state().toolNumber = 1;
  const DimGeometry g = Laid({F(100), F(100)}, {F(100), F(244)}, {F(50), F(150)}, 1);
  const FixedRect bounds = LinearBounds(g, {0, 0});
  DimensionRecord record{};
  StoreLinearRecord(record, g, bounds, 1);
  EXPECT_EQ(record.kind, 1);
  EXPECT_EQ(record.points[12].h, 1);  // the tool number
  DimGeometry back{};
  ExpandLinearGeometry(record, bounds, back);
  for (int i = 0; i < kGeometryPoints; ++i) {
    EXPECT_NEAR(FixedToDouble(back.p[i].v), FixedToDouble(g.p[i].v), 0.001) << i;
    EXPECT_NEAR(FixedToDouble(back.p[i].h), FixedToDouble(g.p[i].h), 0.001) << i;
  }
  EXPECT_NEAR(FixedToDouble(state().measuredLength), 144, 0.001);
  // Twice as wide: twice the value.
  const FixedRect wide{bounds.top, bounds.left, bounds.bottom, bounds.left + 2 * (bounds.right - bounds.left)};
  ExpandLinearGeometry(record, wide, back);
  EXPECT_NEAR(FixedToDouble(state().measuredLength), 288, 0.01);
}

TEST_F(LayoutTest, ObjectsThreePointsWideOrLessDrawNothing) {
  state().toolNumber = 1;
  const DimGeometry g = Laid({F(100), F(100)}, {F(100), F(244)}, {F(50), F(150)}, 1);
  const FixedRect bounds = LinearBounds(g, {0, 0});
  DimensionRecord record = *static_cast<DimensionRecord*>(procs().GetObjectRecord(Dimension(1, bounds)));
  StoreLinearRecord(record, g, bounds, 1);
  for (auto [width, drawn] : {std::pair{3.0, false}, {3.5, true}, {144.0, true}}) {
    const ObjectRef object = Dimension(1, bounds);
    *static_cast<DimensionRecord*>(procs().GetObjectRecord(object)) = record;
    host::RecordingPort port;
    const FixedRect area{bounds.top, bounds.left, bounds.bottom, bounds.left + F(width)};
    EXPECT_EQ(DrawLinearDimension(object, area), 0);
    EXPECT_EQ(!port.Of("DrawLine").empty(), drawn) << width;
  }
  EXPECT_EQ(DrawLinearDimension(procs().NewObject(), bounds), -1);
}

}  // namespace
}  // namespace lm::calipers::testing
