// The linear dimension tools played with the scripted pointer: refused
// presses, single dimensions, chains, datums, the edge tools (on turned
// objects too) and the undo step of each finished dimension.
#include <cmath>
#include <utility>
#include <vector>

#include "dim_linear_layout.h"
#include "dim_tools.h"
#include "host/alerts.h"
#include "host/draw_recording.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "sdk/matrix.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/transform_service.h"
#include "tool_play_fixture.h"
#include "tool_state.h"

namespace lm::calipers::testing {
namespace {

class LinearToolsTest : public ToolPlayTest {
 protected:
  // The measured points and value of a made dimension, read back from its record.
  DimGeometry Expanded(ObjectRef object, Fixed* value) {
    FixedRect rect{};
    procs().GetObjectBoundsRect(&rect, object);
    DimGeometry g{};
    ExpandLinearGeometry(Record(object), rect, g);
    *value = GetDimToolState()->measuredLength;
    return g;
  }
};

TEST_F(LinearToolsTest, TwoPressesAboveEachOtherRefuseHorizontalAndMeasureOblique) {
  const int32_t before = Objects();
  Choose(kDimHorizontal);
  Click(100, 100);
  const size_t beeps = Beeps();
  Place(100, 150, 60, 125);
  EXPECT_EQ(Objects(), before);
  EXPECT_GT(Beeps(), beeps);

  Choose(kDimOblique);
  Click(100, 100);
  Place(100, 150, 60, 125);
  ASSERT_EQ(Objects(), before + 1);
  Fixed value = 0;
  const DimGeometry g = Expanded(Top(), &value);
  EXPECT_EQ(Record(Top()).kind, 7);
  EXPECT_NEAR(FixedToDouble(value), 50, 0.01);
  EXPECT_NEAR(FixedToDouble(GetDimToolState()->dimensionAngle), 90, 0.01);
  EXPECT_NEAR(FixedToDouble(g.p[kP1].h), FixedToDouble(Page(100, 100).h), 0.01);
  // One undo step takes it away again.
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo add dimension");
  host_.host().undo().UndoStep();
  EXPECT_EQ(Objects(), before);
}

TEST_F(LinearToolsTest, AChainEndsAsASelectedGroupAndOneMemberAsThatMember) {
  const int32_t before = Objects();
  Choose(kDimHorizontalChain);
  Click(50, 100);
  Place(150, 100, 100, 60);
  Place(250, 100, 200, 60);
  // A second press on the last point closes the chain.
  Click(250, 100);
  ASSERT_EQ(Objects(), before + 1);
  const ObjectRef group = Top();
  ASSERT_EQ(procs().GetObjectKind(group), 99);
  ASSERT_EQ(procs().CountMemberObjects(group), 2);
  EXPECT_NE(docs().IsSelected(group), 0);
  Fixed first = 0, second = 0;
  const DimGeometry a = Expanded(procs().GetMemberObject(group, 0), &first);
  const DimGeometry b = Expanded(procs().GetMemberObject(group, 1), &second);
  EXPECT_NEAR(FixedToDouble(first), 100, 0.01);
  EXPECT_NEAR(FixedToDouble(second), 100, 0.01);
  // Each member starts where the last one ended.
  EXPECT_NEAR(FixedToDouble(b.p[kP1].h), FixedToDouble(a.p[kP2].h), 0.01);

  Choose(kDimHorizontalChain);
  Click(50, 300);
  Place(150, 300, 100, 260);
  Click(150, 300);
  ASSERT_EQ(Objects(), before + 2);
  EXPECT_EQ(procs().GetObjectKind(Top()), kObjectPlugin);
}

TEST_F(LinearToolsTest, DatumMembersStartAtTheDatum) {
  Choose(kDimHorizontalDatum);
  Click(50, 100);
  Place(150, 100, 100, 60);
  Place(250, 100, 200, 40);
  Click(50, 100);  // the datum point again: a member of no length ends it
  const ObjectRef group = Top();
  ASSERT_EQ(procs().CountMemberObjects(group), 2);
  Fixed first = 0, second = 0;
  const DimGeometry a = Expanded(procs().GetMemberObject(group, 0), &first);
  const DimGeometry b = Expanded(procs().GetMemberObject(group, 1), &second);
  EXPECT_NEAR(FixedToDouble(first), 100, 0.01);
  EXPECT_NEAR(FixedToDouble(second), 200, 0.01);
  EXPECT_NEAR(FixedToDouble(a.p[kP1].h), FixedToDouble(b.p[kP1].h), 0.01);
}

TEST_F(LinearToolsTest, ObliqueChainMembersStayCollinear) {
  Choose(kDimObliqueChain);
  Click(50, 50);
  Place(150, 150, 130, 170);
  Place(240, 260, 230, 280);  // off the first member's line: it ends at (250, 250)
  Click(250, 250);
  const ObjectRef group = Top();
  ASSERT_EQ(procs().CountMemberObjects(group), 2);
  Fixed value = 0;
  const DimGeometry b = Expanded(procs().GetMemberObject(group, 1), &value);
  // The second member's end lies on the 45 degree line from the chain's start.
  const FixedPoint start = Page(50, 50);
  EXPECT_NEAR(FixedToDouble(b.p[kP2].v - start.v), FixedToDouble(b.p[kP2].h - start.h), 0.05);
}

TEST_F(LinearToolsTest, EdgeToolsLinkTheirObject) {
  const ObjectRef rect = Shape(kObjectRect, {Page(0, 100).v, Page(100, 0).h, Page(0, 200).v, Page(300, 0).h});
  // Tool 10: the rectangle's top side, then a point below it.
  Choose(kDimPerpendicular);
  Click(200, 100);
  Place(250, 180, 280, 150);
  ObjectRef made = Top();
  ASSERT_NE(made, rect);
  EXPECT_EQ(Record(made).linkedObject1, rect);
  Fixed value = 0;
  Expanded(made, &value);
  EXPECT_NEAR(FixedToDouble(value), 80, 0.05);

  // Tool 11 on a line: its length at once, linked to it.
  const ObjectRef line = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(kObjectLine, line), 0);
  const FixedPoint ends[2] = {Page(50, 300), Page(110, 380)};
  ASSERT_EQ(procs().SetObjectPoints(line, ends, 2), 0);
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(pages().PlaceObjectAt(&top, line), 0);
  Choose(kDimObjectSide);
  Place(80, 340, 60, 360);
  made = Top();
  ASSERT_NE(made, line);
  EXPECT_EQ(Record(made).linkedObject1, line);
  Expanded(made, &value);
  EXPECT_NEAR(FixedToDouble(value), 100, 0.05);

  // Empty space and a locked object beep and make nothing.
  procs().SetObjectFlags(rect, kObjectLocked, 1);
  const int32_t before = Objects();
  for (auto [h, v] : {std::pair{200.0, 100.0}, {400.0, 500.0}}) {
    const size_t beeps = Beeps();
    Choose(kDimObjectSide);
    Click(h, v);
    EXPECT_EQ(Objects(), before);
    EXPECT_GT(Beeps(), beeps);
  }
}

TEST_F(LinearToolsTest, TurnedObjectsArePickedWhereTheyAreShown) {
  // A 200 by 60 rectangle about its centre c, turned; points are given in its
  // own coordinates as offsets (h, v) from c and shown through its turn.
  const struct {
    double degrees;
    bool boundsCornerOnIt;  // a point just inside the corner of the turned outline's bounds
  } turns[] = {{0, true}, {30, false}, {90, true}};
  const struct {
    double pressH, pressV, placeH, placeV;
    double aH, aV, bH, bV;  // the edge's ends
    double length;
  } edges[] = {
      {50, 30, 50, 70, -100, 30, 100, 30, 200},   // the lower long side
      {100, 15, 140, 15, 100, -30, 100, 30, 60},  // the right short side
  };
  double centreV = 150;
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.degrees);
    const FixedPoint c = Page(200, centreV);
    centreV += 250;
    const ObjectRef rect = Shape(kObjectRect, {c.v - F(30), c.h - F(100), c.v + F(30), c.h + F(100)});
    Matrix matrix{};
    procs().SetIdentityMatrix(&matrix);
    procs().RotateMatrixAbout(&c, DoubleToFixed(turn.degrees * M_PI / 180), &matrix);
    ASSERT_EQ(host_.host().services().transform->SetObjectTransform(rect, &matrix), 0);
    const FixedPoint origin = Page(0, 0);
    auto shown = [&](double h, double v) {
      FixedPoint p{c.v + DoubleToFixed(v), c.h + DoubleToFixed(h)};
      procs().TransformFixedPoint(&p, &matrix);
      return std::pair{FixedToDouble(p.h - origin.h), FixedToDouble(p.v - origin.v)};
    };
    auto expectAt = [&](const FixedPoint& p, std::pair<double, double> at) {
      EXPECT_NEAR(FixedToDouble(p.h - origin.h), at.first, 0.05);
      EXPECT_NEAR(FixedToDouble(p.v - origin.v), at.second, 0.05);
    };
    for (const auto& edge : edges) {
      SCOPED_TRACE(edge.length);
      Choose(kDimObjectSide);
      const auto [pressH, pressV] = shown(edge.pressH, edge.pressV);
      const auto [placeH, placeV] = shown(edge.placeH, edge.placeV);
      const int32_t count = Objects();
      Place(pressH, pressV, placeH, placeV);
      ASSERT_EQ(Objects(), count + 1);
      const ObjectRef made = Top();
      EXPECT_EQ(Record(made).linkedObject1, rect);
      Fixed value = 0;
      const DimGeometry g = Expanded(made, &value);
      EXPECT_NEAR(FixedToDouble(value), edge.length, 0.05);
      // The ends in either order.
      const auto a = shown(edge.aH, edge.aV), b = shown(edge.bH, edge.bV);
      const bool aFirst = std::abs(FixedToDouble(g.p[kP1].h - origin.h) - a.first) < 0.05 &&
                          std::abs(FixedToDouble(g.p[kP1].v - origin.v) - a.second) < 0.05;
      expectAt(g.p[kP1], aFirst ? a : b);
      expectAt(g.p[kP2], aFirst ? b : a);
    }
    // The area tool's label is made at a press on the object, and only there.
    const auto [insideH, insideV] = shown(-60, 10);
    Choose(kDimArea);
    const int32_t count = Objects();
    Click(insideH, insideV);
    ASSERT_EQ(Objects(), count + 1);
    const ObjectRef label = Top();
    ASSERT_EQ(procs().GetObjectKind(label), kObjectText);
    FixedRect frame{};
    procs().GetObjectFrame(label, &frame);
    expectAt({frame.top, frame.left}, {insideH, insideV});
    FixedRect bounds{};
    procs().GetObjectBoundsRect(&bounds, rect);
    const size_t beeps = Beeps();
    Choose(kDimArea);
    Click(FixedToDouble(bounds.left - origin.h) + 5, FixedToDouble(bounds.top - origin.v) + 5);
    EXPECT_EQ(Objects(), count + 1 + (turn.boundsCornerOnIt ? 1 : 0));
    EXPECT_EQ(Beeps(), beeps + (turn.boundsCornerOnIt ? 0 : 1));
  }
}

TEST_F(LinearToolsTest, TheDrawnLinesAreThoseOfTheLayout) {
  Shape(kObjectRect, {Page(0, 100).v, Page(72, 0).h, Page(0, 200).v, Page(172, 0).h});
  Shape(kObjectRect, {Page(0, 100).v, Page(316, 0).h, Page(0, 200).v, Page(416, 0).h});
  Choose(kDimHorizontal);
  Click(172, 150);
  Place(316, 150, 244, 80);
  const ObjectRef made = Top();
  Fixed value = 0;
  const DimGeometry g = Expanded(made, &value);
  EXPECT_NEAR(FixedToDouble(value), 144, 0.01);
  EXPECT_EQ(g.p[kD1].v, Page(0, 80).v);
  EXPECT_EQ(g.p[kD1].h, Page(172, 0).h);

  host::RecordingPort port;
  ObjectDrawRecord draw{};
  procs().GetObjectBoundsRect(&draw.area, made);
  draw.object = made;
  host_.Send(tool_, TM_OBJECT_DRAW, &draw);
  std::vector<std::pair<FixedPoint, FixedPoint>> lines;
  for (const host::DrawCall& call : port.Of("DrawLine"))
    lines.push_back({{DoubleToFixed(call.points[0].v), DoubleToFixed(call.points[0].h)},
                     {DoubleToFixed(call.points[1].v), DoubleToFixed(call.points[1].h)}});
  // The extension lines, then the dimension line in two pieces around the value.
  ASSERT_EQ(lines.size(), 4u);
  auto near = [](const FixedPoint& a, const FixedPoint& b) {
    return std::abs(FixedToDouble(a.v - b.v)) < 0.01 && std::abs(FixedToDouble(a.h - b.h)) < 0.01;
  };
  EXPECT_TRUE(near(lines[0].first, g.p[kE1s]) && near(lines[0].second, g.p[kE1e]));
  EXPECT_TRUE(near(lines[1].first, g.p[kE2s]) && near(lines[1].second, g.p[kE2e]));
  EXPECT_TRUE(near(lines[2].first, g.p[kD1]));
  EXPECT_TRUE(near(lines[3].second, g.p[kD2]));
  EXPECT_LT(lines[2].second.h, lines[3].first.h);
}

}  // namespace
}  // namespace lm::calipers::testing
