// The centre mark played with the scripted pointer on a circle: its points,
// the Alt key's 45-degree steps, the ANSI lengths and a press on no curve.
#include <cmath>

#include "center_mark.h"
#include "dim_geometry.h"
#include "host/undo.h"
#include "tool_play_fixture.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

class CenterMarkTest : public ToolPlayTest {
 protected:
  // A circle of radius 50 about page point (150, 150).
  ObjectRef Circle() { return Shape(kObjectOval, {Page(0, 100).v, Page(100, 0).h, Page(0, 200).v, Page(200, 0).h}); }
  CenterMarkGeometry Stored(ObjectRef object) {
    FixedRect frame{};
    procs().GetObjectBoundsRect(&frame, object);
    CenterMarkGeometry g{};
    RecordToCenterMark(Record(object), frame, g);
    return g;
  }
  void ExpectAt(const FixedPoint& p, double h, double v) {
    EXPECT_NEAR(FixedToDouble(p.h), FixedToDouble(Page(h, 0).h), 0.05);
    EXPECT_NEAR(FixedToDouble(p.v), FixedToDouble(Page(0, v).v), 0.05);
  }
};

TEST_F(CenterMarkTest, TheMarkOfACircleTurnedToThePointer) {
  const ObjectRef circle = Circle();
  const int32_t before = Objects();
  Choose(kDimCenter);
  Later(
      {Action(Kind::kPointerMove, 260, 150), Action(Kind::kPointerDown, 260, 150), Action(Kind::kPointerUp, 260, 150)});
  Click(150, 150);
  ASSERT_EQ(Objects(), before + 1);
  const ObjectRef made = Top();
  EXPECT_EQ(Record(made).kind, kDimCenter);
  EXPECT_EQ(Record(made).linkedObject1, circle);
  const CenterMarkGeometry g = Stored(made);
  ExpectAt(g.p[0], 150, 150);
  ExpectAt(g.p[9], 200, 150);
  ExpectAt(g.p[10], 150, 100);  // a quarter turn up
  ExpectAt(g.p[11], 100, 150);
  const double extension = FixedToDouble(Working().workingStandard.centerExtension);
  for (int i = 13; i <= 16; ++i) {
    EXPECT_NEAR(FixedToDouble(DimPointDistance(g.p[i], g.p[0])), 50 + extension, 0.05) << i;
  }
  // Under ANSI the cross spans 18 points and the lines start 4.5 beyond its arms.
  EXPECT_NEAR(FixedToDouble(DimPointDistance(g.p[1], g.p[3])), 18, 0.05);
  EXPECT_NEAR(FixedToDouble(DimPointDistance(g.p[1], g.p[5])), 4.5, 0.05);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo add dimension");
}

TEST_F(CenterMarkTest, AltSnapsTheDirectionToStepsOf45Degrees) {
  struct Case {
    double pointer, snapped;
  };
  for (const Case& c : {Case{22.4, 0}, Case{22.5, 45}, Case{350, 360}, Case{100, 90}}) {
    SCOPED_TRACE(c.pointer);
    CenterMarkGeometry g{};
    g.p[0] = {F(100), F(100)};
    const double t = c.pointer * M_PI / 180;
    g.p[17] = {F(100 + 40 * std::sin(t)), F(100 + 40 * std::cos(t))};
    SnapCenterDirection(g);
    const double got = FixedToDouble(PointAngle(g.p[17], g.p[0]));
    EXPECT_NEAR(std::fmod(got + 360, 360), std::fmod(c.snapped, 360), 0.05);
  }
}

TEST_F(CenterMarkTest, APressOnNoCurveBeepsAndMakesNothing) {
  Circle();
  Shape(kObjectRect, {Page(0, 300).v, Page(100, 0).h, Page(0, 400).v, Page(200, 0).h});
  const int32_t before = Objects();
  for (auto [h, v] : {std::pair{400.0, 500.0}, {150.0, 350.0}}) {
    const size_t beeps = Beeps();
    Choose(kDimCenter);
    Click(h, v);
    EXPECT_EQ(Objects(), before);
    EXPECT_GT(Beeps(), beeps);
  }
}

TEST_F(CenterMarkTest, EscapeEndsThePlacementWithTheMarkWhereItWas) {
  Circle();
  const int32_t before = Objects();
  Choose(kDimCenter);
  host::UserAction escape(Kind::kPressKey);
  escape.key = kKeyEscape;
  // The mark turned upward, then Escape instead of a press.
  Later({Action(Kind::kPointerMove, 150, 40), escape});
  Click(150, 150);
  ASSERT_EQ(Objects(), before + 1);
  ExpectAt(Stored(Top()).p[9], 150, 100);
  // The tool is still in use: the next press makes another mark.
  Later({Action(Kind::kPointerDown, 260, 150), Action(Kind::kPointerUp, 260, 150)});
  Click(150, 150);
  EXPECT_EQ(Objects(), before + 2);
}

}  // namespace
}  // namespace lm::calipers::testing
