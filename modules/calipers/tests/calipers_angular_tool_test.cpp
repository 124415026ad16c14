// The angular tool played with the scripted pointer: two edge presses and
// the placing press, refused presses, the constrain and cycle keys, the
// rebuild after scaling, and the drawing of the stored dimension.
#include <cmath>

#include "angular_drawing.h"
#include "angular_tool.h"
#include "click_state.h"
#include "dim_geometry.h"
#include "dim_lines.h"
#include "dimension_families.h"
#include "host/draw_recording.h"
#include "host/undo.h"
#include "sdk/messages.h"
#include "tool_play_fixture.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

class AngularToolTest : public ToolPlayTest {
 protected:
  // The rectangle from page point (100, 100) to (200, 200).
  ObjectRef Square() { return Shape(kObjectRect, {Page(0, 100).v, Page(100, 0).h, Page(0, 200).v, Page(200, 0).h}); }
  // The stored geometry of a made dimension, laid out again from its record.
  AngularGeometry Stored(ObjectRef object) {
    FixedRect frame{};
    procs().GetObjectBoundsRect(&frame, object);
    AngularGeometry g{};
    LoadAngularGeometry(Record(object), frame, g);
    return g;
  }
  double Value() { return FixedToDouble(GetDimToolState()->measuredAngle); }
  double DirectionOf(const AngularGeometry& g, int point) {
    return FixedToDouble(PointAngle(g.p[point], g.p[kVertex]));
  }
  // Top side, left side, then the anchor moved to (h, v) and pressed there.
  void Dimension(double h, double v, uint32_t modifiers = 0) {
    Click(150, 100);
    Later({Action(Kind::kPointerMove, h, v, modifiers), Action(Kind::kPointerDown, h, v, modifiers),
           Action(Kind::kPointerUp, h, v, modifiers)});
    Click(100, 150);
  }
};

TEST_F(AngularToolTest, ThreePressesOnARectangleMakeARightAngle) {
  const ObjectRef rect = Square();
  const int32_t before = Objects();
  Choose(kDimAngular);
  Click(150, 100);
  // The first press only remembers the edge.
  EXPECT_EQ(Objects(), before);
  EXPECT_EQ(GetDimClickState()->clickStep, -2);
  Later({Action(Kind::kPointerMove, 80, 80), Action(Kind::kPointerDown, 80, 80), Action(Kind::kPointerUp, 80, 80)});
  Click(100, 150);
  ASSERT_EQ(Objects(), before + 1);
  const ObjectRef made = Top();
  EXPECT_EQ(Record(made).kind, kDimAngular);
  EXPECT_EQ(Record(made).linkedObject1, rect);
  EXPECT_EQ(Record(made).linkedObject2, 0);
  const AngularGeometry g = Stored(made);
  EXPECT_NEAR(Value(), 90, 0.01);
  EXPECT_NEAR(FixedToDouble(g.p[kVertex].v), FixedToDouble(Page(0, 100).v), 0.01);
  EXPECT_NEAR(FixedToDouble(g.p[kVertex].h), FixedToDouble(Page(100, 0).h), 0.01);
  // The arc passes through the last pointer position, up and to the left.
  EXPECT_NEAR(FixedToDouble(g.radius), 20 * std::sqrt(2.0), 0.05);
  EXPECT_NEAR(DirectionOf(g, kAnchor), 225, 0.1);
  EXPECT_EQ(GetDimClickState()->clickStep, -1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo add dimension");
}

TEST_F(AngularToolTest, RefusedSecondPressesKeepTheFirstEdge) {
  Square();
  const ObjectRef other = Shape(kObjectRect, {Page(0, 300).v, Page(100, 0).h, Page(0, 400).v, Page(200, 0).h});
  const int32_t before = Objects();
  Choose(kDimAngular);
  size_t beeps = Beeps();
  Click(400, 500);  // nothing there
  EXPECT_GT(Beeps(), beeps);
  EXPECT_EQ(GetDimClickState()->clickStep, -1);
  Click(150, 100);
  for (auto [h, v] : {std::pair{400.0, 500.0}, {150.0, 300.0}}) {  // empty space, then a parallel side
    beeps = Beeps();
    Click(h, v);
    EXPECT_GT(Beeps(), beeps);
    EXPECT_EQ(Objects(), before);
    EXPECT_EQ(GetDimClickState()->clickStep, -2);
  }
  // A crossing edge of the other rectangle completes it with the first edge.
  Later({Action(Kind::kPointerDown, 60, 60), Action(Kind::kPointerUp, 60, 60)});
  Click(100, 350);
  ASSERT_EQ(Objects(), before + 1);
  EXPECT_EQ(Record(Top()).linkedObject2, other);
  Stored(Top());
  EXPECT_NEAR(Value(), 90, 0.01);
}

TEST_F(AngularToolTest, TheConstrainKeyHoldsTheAnchorOnTheBisector) {
  Square();
  Choose(kDimAngular);
  Dimension(60, 90, kModifierShift);
  const AngularGeometry g = Stored(Top());
  EXPECT_NEAR(DirectionOf(g, kAnchor), 45, 0.1);
  Choose(kDimAngular);
  Dimension(60, 90);
  EXPECT_GT(std::fabs(DirectionOf(Stored(Top()), kAnchor) - 45), 10);
}

TEST_F(AngularToolTest, TheCycleKeyWalksTheAnglesOfCrossingLines) {
  // A level line and a steep one crossing it at (200, 150).
  Line(Page(100, 150), Page(300, 150));
  Line(Page(150, 50), Page(250, 250));
  const int32_t before = Objects();
  Choose(kDimAngular);
  Click(120, 150);
  ASSERT_EQ(GetDimClickState()->clickStep, -2);
  // Held while the pointer moves: every pass moves on to the next angle.
  Later({Action(Kind::kPointerMove, 170, 110, kModifierControl), Action(Kind::kPointerMove, 170, 111),
         Action(Kind::kPointerDown, 170, 111), Action(Kind::kPointerUp, 170, 111)});
  Click(175, 100);
  ASSERT_EQ(Objects(), before + 1);
  const AngularGeometry cycled = Stored(Top());
  const double value = Value();
  Choose(kDimAngular);
  Click(120, 150);
  Later(
      {Action(Kind::kPointerMove, 170, 110), Action(Kind::kPointerDown, 170, 111), Action(Kind::kPointerUp, 170, 111)});
  Click(175, 100);
  const AngularGeometry plain = Stored(Top());
  EXPECT_NEAR(Value(), 63.43, 0.05);
  // One step measures the neighbouring angle.
  EXPECT_NEAR(Value() + value, 180, 0.05);
  EXPECT_FALSE(cycled.p[kRayPoint1] == plain.p[kRayPoint1] && cycled.p[kRayPoint2] == plain.p[kRayPoint2]);

  // Lines that meet only at an end have one angle: the key changes nothing.
  Choose(kDimAngular);
  Square();
  Click(150, 100);
  Later({Action(Kind::kPointerMove, 80, 80, kModifierControl), Action(Kind::kPointerDown, 80, 80),
         Action(Kind::kPointerUp, 80, 80)});
  Click(100, 150);
  const AngularGeometry corner = Stored(Top());
  EXPECT_NEAR(Value(), 90, 0.01);
  EXPECT_NEAR(DirectionOf(corner, kRayPoint1), 0, 0.01);
}

TEST_F(AngularToolTest, ARebuildAfterScalingMeasuresTheScaledEdges) {
  // A level line and one of slope 2 crossing it: 63.43 degrees.
  Line(Page(100, 150), Page(300, 150));
  Line(Page(150, 50), Page(250, 250));
  Choose(kDimAngular);
  Click(120, 150);
  Later({Action(Kind::kPointerMove, 170, 110), Action(Kind::kPointerDown, 170, 110)});
  Click(175, 100);
  const ObjectRef made = Top();
  FixedRect frame{};
  procs().GetObjectBoundsRect(&frame, made);
  struct Case {
    double sv, sh, value;
  };
  // Twice as wide only, the steep line has slope 1.
  for (const Case& c : {Case{2, 2, 63.43}, Case{1, 2, 45}}) {
    FixedRect scaled = frame;
    scaled.bottom = frame.top + Fixed((frame.bottom - frame.top) * c.sv);
    scaled.right = frame.left + Fixed((frame.right - frame.left) * c.sh);
    procs().SetObjectFrame(made, &scaled);
    DimensionRecord copy = Record(made);
    RebuildDimension(copy, made);
    Stored(made);
    EXPECT_NEAR(Value(), c.value, 0.05);
  }
}

TEST_F(AngularToolTest, TheDrawnArcEndsOnTheRaysAndBoundsMatchTheDrawing) {
  Square();
  Choose(kDimAngular);
  Dimension(40, 160);
  const ObjectRef made = Top();
  host::RecordingPort port;
  ObjectDrawRecord draw{};
  procs().GetObjectBoundsRect(&draw.area, made);
  draw.object = made;
  host_.Send(tool_, TM_OBJECT_DRAW, &draw);
  ASSERT_FALSE(port.Of("DrawArc").empty());
  const AngularGeometry g = Stored(made);
  // An arc piece starts or ends at each ray's arc angle (direction + 90).
  bool atRay1 = false, atRay2 = false;
  for (const host::DrawCall& call : port.Of("DrawArc")) {
    ASSERT_EQ(call.points.size(), 3u);
    const double s = call.points[2].h, w = call.points[2].v;
    for (double end : {s, std::fmod(s + w, 360.0)}) {
      atRay1 = atRay1 || std::fabs(end - 90) < 0.05;
      atRay2 = atRay2 || std::fabs(end - 180) < 0.05;
    }
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 360);
  }
  EXPECT_TRUE(atRay1 && atRay2);
  EXPECT_NEAR(DirectionOf(g, kArcPoint1), 0, 0.05);
}

}  // namespace
}  // namespace lm::calipers::testing

namespace lm::calipers::testing {
namespace {

TEST_F(AngularToolTest, ClosingAnotherDocumentKeepsTheCurrentOnesToolState) {
  const DocumentRef first = docs().current()->ref;
  procs().NewDocumentOfKind(kDocumentIllustration);
  const DocumentRef second = docs().current()->ref;
  ASSERT_NE(first, second);
  ASSERT_EQ(docs().CloseDocument(first), 0);
  ASSERT_EQ(docs().current()->ref, second);
  ASSERT_NE(GetDimClickState(), nullptr);
  ASSERT_NE(GetDimToolState(), nullptr);
  Square();
  const int32_t before = Objects();
  Choose(kDimAngular);
  Dimension(80, 80);
  ASSERT_EQ(Objects(), before + 1);
  EXPECT_EQ(Record(Top()).kind, kDimAngular);
}

}  // namespace
}  // namespace lm::calipers::testing

namespace lm::calipers::testing {
namespace {

TEST_F(AngularToolTest, AStoredRecordWithoutRadiusDrawsNoArc) {
  const FixedRect frame{Page(0, 100).v, Page(100, 0).h, Page(0, 200).v, Page(200, 0).h};
  struct Case {
    const char* name;
    Fract fill;
  };
  // All points at one place (radius 0), and the most negative 2.30 value in every field.
  for (const Case& c : {Case{"zero radius", 0}, Case{"extreme fractions", Fract(INT32_MIN)}}) {
    SCOPED_TRACE(c.name);
    const ObjectRef object = CalipersTest::Dimension(kDimAngular, frame);
    DimensionRecord& record = *static_cast<DimensionRecord*>(procs().GetObjectRecord(object));
    for (auto& point : record.points) point = {c.fill, c.fill};
    FixedRect before{};
    procs().GetObjectBoundsRect(&before, object);
    host::RecordingPort port;
    ObjectDrawRecord draw{};
    draw.area = before;
    draw.object = object;
    host_.Send(tool_, TM_OBJECT_DRAW, &draw);
    EXPECT_TRUE(port.Of("DrawArc").empty());
    FixedRect after{};
    procs().GetObjectBoundsRect(&after, object);
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace lm::calipers::testing
