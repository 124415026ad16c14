// The handles over a 200 x 200 box at (100, 100): hit areas at two view
// scales, which handle a press finds, stop positions and levels a point
// stands for, the stop table's limits, and what a drag and its release do.
#include <gtest/gtest.h>

#include <cstring>

#include "gradient_handles.h"
#include "sdk/fixed.h"

namespace {

using lm::DoubleToFixed, lm::FixedPoint, lm::FixedRect, lm::FixedToDouble, lm::GradientRecord, lm::IntToFixed;
using lm::kGradientDirectional, lm::kGradientElliptical, lm::kGradientRadial, lm::kGradientRectangular,
    lm::kGradientSpiral;
using namespace lm::gradient;

FixedPoint Doc(double y, double x) { return {DoubleToFixed(y), DoubleToFixed(x)}; }
FixedPoint Pct(double y, double x) { return {DoubleToFixed(y), DoubleToFixed(x)}; }
constexpr FixedRect kBox{100 << 16, 100 << 16, 300 << 16, 300 << 16};

GradientRecord Record(int32_t kind, FixedPoint start, FixedPoint end, std::initializer_list<float> stops = {}) {
  GradientRecord r;
  std::memset(&r, 0, sizeof r);
  r.kind = kind;
  r.startPoint = start, r.endPoint = end;
  r.startLevel = DoubleToFixed(0.0), r.endLevel = DoubleToFixed(100.0);
  for (float p : stops) {
    r.positions[r.midCount] = p;
    r.levels[r.midCount] = DoubleToFixed(50.0);
    ++r.midCount;
  }
  if (kind == kGradientSpiral) r.positions[r.midCount] = 1.0f;
  return r;
}

FixedPoint Stop(const GradientRecord& r, int32_t i) { return {r.stopPoints[i][0], r.stopPoints[i][1]}; }

TEST(GradientHandles, RadialHitDiscAndHandlePressesFollowTheViewScale) {
  const struct {
    double scale;
    int32_t radius;          // hit disc around the start, document units
    double bothNear;         // a press this far from each handle
    int32_t bothNearAnswer;  // what it finds
  } cases[] = {
      {1.0, 157, 4.0, 0},  // six pixels reach both handles: the start wins
      {2.0, 81, 4.0, -1},  // three document units reach neither
  };
  for (const auto& c : cases) {
    GradientRecord r = Record(kGradientRadial, Pct(50, 50), Pct(54, 50));
    const HandleLayout l = LayOutHandles(r, {kBox, c.scale});
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(l.start, Doc(200, 200));
    EXPECT_EQ(l.end, Doc(208, 200));
    EXPECT_TRUE(l.region.Contains(Doc(200 + c.radius, 200)));
    EXPECT_FALSE(l.region.Contains(Doc(200 + c.radius + 1, 200)));
    EXPECT_EQ(HitTest(r, l, Doc(204, 200), true), c.bothNearAnswer);
  }
}

TEST(GradientHandles, StopMarkersAndPositionsPerKind) {
  // Directional: stops on the line, a point halfway along it at 0.5.
  GradientRecord d = Record(kGradientDirectional, Pct(50, 0), Pct(50, 100), {0.25f});
  HandleLayout l = LayOutHandles(d, {kBox, 1.0});
  EXPECT_EQ(Stop(d, 0), Doc(200, 150));
  EXPECT_EQ(HitTest(d, l, Doc(202, 152), true), 2);
  EXPECT_FLOAT_EQ(PositionAt(d, l, Doc(200, 200)), 0.5f);
  EXPECT_FLOAT_EQ(PositionAt(d, l, Doc(250, 200)), -1.0f);  // off the line's band

  // Radial, half turn: a stop at 0.5 stands a quarter turn from the end,
  // at the handle radius; a point at right angles is 0.5 on either side.
  GradientRecord r = Record(kGradientRadial, Pct(50, 50), Pct(50, 100), {0.5f});
  l = LayOutHandles(r, {kBox, 1.0});
  EXPECT_NEAR(FixedToDouble(Stop(r, 0).v), 50.0, 0.01);
  EXPECT_NEAR(FixedToDouble(Stop(r, 0).h), 200.0, 0.01);
  EXPECT_FLOAT_EQ(PositionAt(r, l, Doc(150, 200)), 0.5f);
  EXPECT_FLOAT_EQ(PositionAt(r, l, Doc(250, 200)), 0.5f);
  EXPECT_FLOAT_EQ(PositionAt(r, l, Doc(200, 150)), 1.0f);
  EXPECT_FLOAT_EQ(PositionAt(r, l, Doc(200, 400)), -1.0f);  // beyond the disc

  // Rectangular: stored 0 at the inner rectangle, 1.0 at the box; each
  // sector measures outward from its own side; inside the rectangle no
  // position.
  GradientRecord q = Record(kGradientRectangular, Pct(25, 25), Pct(75, 75), {0.5f});
  l = LayOutHandles(q, {kBox, 1.0});
  EXPECT_EQ(Stop(q, 0), Doc(200, 275));
  const struct {
    FixedPoint p;
    float position;
  } sectors[] = {{Doc(200, 125), 0.5f},
                 {Doc(110, 200), 0.8f},
                 {Doc(200, 290), 0.8f},
                 {Doc(260, 200), 0.2f},
                 {Doc(200, 200), -1.0f}};
  for (const auto& s : sectors) EXPECT_NEAR(PositionAt(q, l, s.p), s.position, 1e-5);
  EXPECT_EQ(GradientCursor(q, l, Doc(200, 200), false), kHandleCursorMove);
  EXPECT_EQ(GradientCursor(q, l, Doc(120, 200), false), kHandleCursorOnGradient);
  EXPECT_EQ(GradientCursor(q, l, Doc(400, 400), false), kHandleCursorArrow);

  // Kinds outside 1..6: no markers, no region, no position.
  for (int32_t kind : {0, 7}) {
    GradientRecord x = Record(kind, Pct(50, 0), Pct(50, 100), {0.5f});
    x.stopPoints[0][0] = 12345;
    l = LayOutHandles(x, {kBox, 1.0});
    EXPECT_EQ(x.stopPoints[0][0], 12345) << kind;
    EXPECT_FLOAT_EQ(PositionAt(x, l, Doc(200, 200)), -1.0f) << kind;
    EXPECT_EQ(HitTest(x, l, Doc(200, 200), false), -1) << kind;
  }
}

TEST(GradientHandles, SpiralOuterEndIsAHandleForTheCursorButNotForAPress) {
  GradientRecord r = Record(kGradientSpiral, Pct(50, 50), Pct(50, 100), {0.5f});
  const HandleLayout l = LayOutHandles(r, {kBox, 1.0});
  const FixedPoint outer = Stop(r, 1);
  EXPECT_EQ(Stop(r, 2), l.start);  // the centre after the outer end
  EXPECT_NEAR(std::hypot(FixedToDouble(outer.v - l.start.v), FixedToDouble(outer.h - l.start.h)), 150.0, 0.01);
  EXPECT_EQ(GradientCursor(r, l, outer, false), kHandleCursorHandle);
  EXPECT_EQ(HitTest(r, l, outer, false), 1);
  EXPECT_EQ(HitTest(r, l, outer, true), -1);
  // Every arm starts at the centre and ends just beyond the handle circle.
  ASSERT_EQ(l.spiralArms.size(), 2u);
  for (const auto& arm : l.spiralArms) {
    ASSERT_GE(arm.size(), 2u);
    EXPECT_EQ(arm.front(), l.start);
    EXPECT_GT(std::hypot(FixedToDouble(arm.back().v - l.start.v), FixedToDouble(arm.back().h - l.start.h)), 150.0);
  }
  // The ring around the centre is where the spiral counts.
  EXPECT_TRUE(l.region.Contains(Doc(200, 350)));
  EXPECT_FALSE(l.region.Contains(Doc(200, 200)));
  // A zero-size box winds no arm and does not hang.
  GradientRecord z = Record(kGradientSpiral, Pct(50, 50), Pct(50, 100));
  EXPECT_EQ(LayOutHandles(z, {{0, 0, 0, 0}, 1.0}).spiralArms.size(), 1u);
}

TEST(GradientHandles, StopTableLimitsAndLevels) {
  GradientRecord r = Record(kGradientDirectional, Pct(50, 0), Pct(50, 100));
  for (int32_t i = 0; i < 32; ++i) ASSERT_TRUE(AddStop(r, Doc(0, 0), float(i) / 32, IntToFixed(i), nullptr));
  EXPECT_FALSE(AddStop(r, Doc(0, 0), 0.99f, 0, nullptr));
  EXPECT_EQ(r.midCount, 32);
  RemoveStop(r, 2 + 5);
  EXPECT_EQ(r.midCount, 31);
  EXPECT_EQ(r.levels[5], IntToFixed(6));
  RemoveStop(r, 1);  // a handle is not a stop
  EXPECT_EQ(r.midCount, 31);

  // Levels between the handles, and kinds 4 and 5 with the end level at 0.
  GradientRecord lv = Record(kGradientDirectional, Pct(50, 0), Pct(50, 100), {0.5f});
  EXPECT_EQ(LevelAt(lv, 0.25f), DoubleToFixed(25.0));
  EXPECT_EQ(LevelAt(lv, 0.75f), DoubleToFixed(75.0));
  lv.kind = kGradientRectangular;
  EXPECT_EQ(LevelAt(lv, 0.25f), DoubleToFixed(75.0));

  // A spiral's outer end and centre move up behind a new stop.
  GradientRecord s = Record(kGradientSpiral, Pct(50, 50), Pct(50, 100));
  LayOutHandles(s, {kBox, 1.0});
  const FixedPoint outer = Stop(s, 0), centre = Stop(s, 1);
  ASSERT_TRUE(AddStop(s, Doc(1, 1), 0.5f, 0, nullptr));
  EXPECT_EQ(Stop(s, 1), outer);
  EXPECT_EQ(Stop(s, 2), centre);
  EXPECT_FLOAT_EQ(s.positions[1], 1.0f);
}

TEST(GradientHandles, DragsMoveHandlesAndReleaseTidiesUp) {
  // The modifier drags the end along with the start.
  GradientRecord r = Record(kGradientDirectional, Pct(50, 0), Pct(50, 100));
  HandleLayout l = LayOutHandles(r, {kBox, 1.0});
  bool shown = false;
  EXPECT_EQ(MoveHandle(r, l, Doc(220, 120), Doc(200, 100), 0, true, shown), kHandleCursorMove);
  EXPECT_EQ(r.startPoint, Pct(60, 10));
  EXPECT_EQ(r.endPoint, Pct(60, 110));
  EXPECT_EQ(MoveHandle(r, l, Doc(230, 120), Doc(220, 120), 0, false, shown), 0);  // cursor already shown
  EXPECT_EQ(r.endPoint, Pct(60, 110));

  // A stop dragged out of the hit area shows the removal cursor and is
  // removed on release; one released inside stays at its new position.
  GradientRecord s = Record(kGradientDirectional, Pct(50, 0), Pct(50, 100), {0.25f});
  l = LayOutHandles(s, {kBox, 1.0});
  shown = false;
  EXPECT_EQ(MoveHandle(s, l, Doc(200, 250), Doc(200, 150), 2, false, shown), kHandleCursorStop);
  EXPECT_FLOAT_EQ(s.positions[0], 0.75f);
  EXPECT_EQ(MoveHandle(s, l, Doc(280, 250), Doc(200, 250), 2, false, shown), kHandleCursorRemoveStop);
  EXPECT_FLOAT_EQ(s.positions[0], 0.75f);
  GradientRecord kept = s;
  EXPECT_TRUE(FinishHandleDrag(s, l, 2, Doc(280, 250), true));
  EXPECT_EQ(s.midCount, 0);
  FinishHandleDrag(kept, l, 2, Doc(200, 250), true);
  EXPECT_EQ(kept.midCount, 1);

  // A rectangular gradient dragged inside out has its points put in order;
  // a directional one keeps its direction.
  for (int32_t kind : {kGradientRectangular, kGradientDirectional}) {
    GradientRecord q = Record(kind, Pct(25, 25), Pct(75, 75));
    l = LayOutHandles(q, {kBox, 1.0});
    shown = false;
    MoveHandle(q, l, Doc(110, 110), Doc(250, 250), 1, false, shown);
    EXPECT_TRUE(FinishHandleDrag(q, l, 1, Doc(110, 110), true));
    if (kind == kGradientRectangular) {
      EXPECT_EQ(q.startPoint, Pct(5, 5));
      EXPECT_EQ(q.endPoint, Pct(25, 25));
    } else {
      EXPECT_EQ(q.startPoint, Pct(25, 25));
      EXPECT_EQ(q.endPoint, Pct(5, 5));
    }
  }

  // The whole gradient moves by the pointer's travel.
  GradientRecord w = Record(kGradientRectangular, Pct(25, 25), Pct(75, 75));
  l = LayOutHandles(w, {kBox, 1.0});
  MoveHandle(w, l, Doc(210, 220), Doc(200, 200), -1, false, shown);
  EXPECT_EQ(w.startPoint, Pct(30, 35));
  EXPECT_EQ(w.endPoint, Pct(80, 85));
}

}  // namespace

// The special places a press may find besides the handles: a radial
// gradient's shown end, the ends of a boxed gradient's stop line (its outer
// end answers 1) and the inside of its handles' rectangle (-1), a spiral's
// centre (-1); a part of 2 coming in leaves the line's ends out.
TEST(GradientHandles, LineTestFindsTheStopLinesEnds) {
  const struct {
    int32_t kind;
    FixedPoint p;
    int32_t partIn, answer, part;
  } cases[] = {
      {kGradientRectangular, Doc(200, 250), -1, 0, 0},   // the inner end, at E.x
      {kGradientRectangular, Doc(203, 296), -1, 1, 1},   // the outer end, at the box's side
      {kGradientRectangular, Doc(200, 300), 2, 0, -1},   // ends left out, outside the rectangle
      {kGradientRectangular, Doc(200, 250), 2, -1, 0},   // ends left out, inside the rectangle
      {kGradientRectangular, Doc(180, 180), -1, -1, 0},  // inside the handles' rectangle
      {kGradientRectangular, Doc(120, 120), -1, 0, -1},  // nothing
      {kGradientElliptical, Doc(200, 341), -1, 1, 1},    // the outer end on the box grown by sqrt 2
      {kGradientElliptical, Doc(200, 300), -1, 0, -1},   // the plain box's side is nothing
      {kGradientRadial, Doc(203, 350), -1, 0, 0},        // 150 units from the centre towards the end
      {kGradientSpiral, Doc(203, 197), -1, -1, -1},      // by the centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << FixedToDouble(c.p.v) << ", " << FixedToDouble(c.p.h));
    GradientRecord r = c.kind == kGradientRadial   ? Record(c.kind, Pct(50, 50), Pct(50, 75))
                       : c.kind == kGradientSpiral ? Record(c.kind, Pct(50, 50), Pct(50, 100))
                                                   : Record(c.kind, Pct(25, 25), Pct(75, 75));
    const HandleLayout l = LayOutHandles(r, {kBox, 1.0});
    int32_t part = c.partIn;
    EXPECT_EQ(LineTest(r, l, c.p, part), c.answer);
    EXPECT_EQ(part, c.part);
  }
}

// The colour a right click's pop-up is preset to: between the neighbouring
// stops of the position (the handles' colours at 0 and 1.0; the boxed kinds
// hold the end's colour at 0), or a handle's or stop's own.
TEST(GradientHandles, ColorAtMixesTheNeighbouringStops) {
  const auto rgb = [](uint16_t r, uint16_t g, uint16_t b) {
    lm::ColorRecord c{};
    c.tint = 65535, c.components[0] = r, c.components[1] = g, c.components[2] = b, c.model = lm::FourCC("rgb ");
    return c;
  };
  const struct {
    int32_t kind;
    bool greenMiddle;
    float q;
    int32_t index;
    uint16_t r, g, b;
  } cases[] = {
      {kGradientDirectional, false, 0.25f, -1, 49152, 0, 16383},
      {kGradientRectangular, false, 0.25f, -1, 16383, 0, 49152},  // the end's blue at 0
      {kGradientDirectional, true, 0.75f, -1, 0, 32768, 32767},   // green at 0.5 to blue
      {kGradientDirectional, true, 0.5f, -1, 0, 65535, 0},        // on the stop itself
      {kGradientDirectional, true, 0.3f, 0, 65535, 0, 0},         // the start's own
      {kGradientDirectional, true, 0.3f, 2, 0, 65535, 0},         // the stop's own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.q << " index " << c.index);
    GradientRecord r = Record(c.kind, Pct(50, 0), Pct(50, 100));
    r.hasColors = 1;
    r.colors[0] = rgb(65535, 0, 0), r.colors[1] = rgb(0, 0, 65535);
    if (c.greenMiddle) {
      r.positions[0] = 0.5f, r.colors[2] = rgb(0, 65535, 0);
      r.midCount = 1;
    }
    const lm::ColorRecord got = ColorAt(r, c.q, c.index);
    EXPECT_EQ(got.components[0], c.r);
    EXPECT_EQ(got.components[1], c.g);
    EXPECT_EQ(got.components[2], c.b);
  }
}
