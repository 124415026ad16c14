// Snapping a click to the object under it: which object answers, which edge
// or axis of it, and what the radial tools take from ovals and arcs.
#include <vector>

#include "calipers_fixture.h"
#include "dim_snap.h"
#include "host/ui.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"

namespace lm::calipers::testing {
namespace {

class SnapTest : public CalipersTest {
 protected:
  SnapTest() { procs().NewDocumentOfKind(kDocumentIllustration); }

  ObjectRef Place(int32_t kind, FixedRect frame, Fixed penWidth = F(1)) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    procs().SetObjectFrame(object, &frame);
    StrokeRecord pen{};
    pen.width = pen.height = penWidth;
    procs().SetObjectStrokeSize(object, &pen, 0, nullptr, 0, 0, 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }
  ObjectRef Path(int32_t kind, std::vector<FixedPoint> points) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }
  ObjectRef Snap(double v, double h, int16_t tool, SnapResult& out) {
    const FixedPoint point{F(v), F(h)};
    WindowPoint window{};
    procs().DocToWindowPoint(&point, &window);
    return FindSnapObject(point, window, tool, out);
  }
};

TEST_F(SnapTest, TheUpperOfTwoOverlappingObjectsIsTaken) {
  Place(kObjectRect, {F(100), F(100), F(200), F(300)});
  const ObjectRef upper = Place(kObjectRect, {F(100), F(150), F(200), F(300)});
  SnapResult out;
  EXPECT_EQ(Snap(100, 200, 11, out), upper);
  EXPECT_EQ(out.first, (FixedPoint{F(100), F(150)}));
  EXPECT_EQ(out.second, (FixedPoint{F(100), F(300)}));
}

TEST_F(SnapTest, RectangleSidesWithinTheTolerance) {
  // Pen 4: half of it plus two pixels at one point per pixel gives 4 points.
  const ObjectRef rect = Place(kObjectRect, {F(100), F(100), F(200), F(300)}, F(4));
  struct Case {
    double v, h;
    bool hit;
    FixedPoint first, second;
  } const cases[] = {
      {98.5, 200, true, {F(100), F(100)}, {F(100), F(300)}},   // above the top side, inside the reach
      {201.5, 200, true, {F(200), F(100)}, {F(200), F(300)}},  // below the bottom
      {150, 98.5, true, {F(100), F(100)}, {F(200), F(100)}},   // left side
      {150, 301.5, true, {F(100), F(300)}, {F(200), F(300)}},  // right side
      {101, 101, true, {F(100), F(100)}, {F(100), F(300)}},    // a corner: the top side first
      {150, 200, false, {}, {}},                               // the middle is near no side
      {100, 304, false, {}, {}},                               // beyond the top side's end, in line
  };
  for (const Case& c : cases) {
    SnapResult out;
    const ObjectRef found = Snap(c.v, c.h, 10, out);
    EXPECT_EQ(found, c.hit ? rect : 0) << c.v << "," << c.h;
    EXPECT_EQ(out.first, c.first) << c.v << "," << c.h;
    EXPECT_EQ(out.second, c.second) << c.v << "," << c.h;
  }
}

TEST_F(SnapTest, ThePickReachIsHalfThePenAndTwoPixels) {
  const ObjectRef rect = Place(kObjectRect, {F(100), F(100), F(200), F(300)}, F(2));
  // One point of pen half plus two pixels: at 1 pt per pixel, 3 points.
  EXPECT_DOUBLE_EQ(PickTolerance(rect), 3.0);
  EXPECT_FALSE(IsNearSegment({F(96.5), F(200)}, {F(100), F(100)}, {F(100), F(300)}, PickTolerance(rect)));
  EXPECT_TRUE(IsNearSegment({F(97.5), F(200)}, {F(100), F(100)}, {F(100), F(300)}, PickTolerance(rect)));
}

TEST_F(SnapTest, OvalsGiveAnAxisAndRadialToolsTheCentre) {
  const ObjectRef circle = Place(kObjectOval, {F(0), F(0), F(100), F(100)});
  SnapResult out;
  ASSERT_EQ(Snap(0, 50, 11, out), circle);
  EXPECT_EQ(out.first, (FixedPoint{F(0), F(50)}));
  EXPECT_EQ(out.second, (FixedPoint{F(100), F(50)}));
  EXPECT_DOUBLE_EQ(out.horizontalRadiusSquared, 2500.0);

  const ObjectRef wide = Place(kObjectOval, {F(200), F(0), F(240), F(100)});
  ASSERT_EQ(Snap(200, 50, 11, out), wide);
  EXPECT_EQ(out.first, (FixedPoint{F(220), F(0)}));
  EXPECT_EQ(out.second, (FixedPoint{F(220), F(100)}));
  EXPECT_DOUBLE_EQ(out.verticalRadiusSquared, 400.0);
  // The first axis key forces the vertical diameter.
  host_.host().ui().SetModifiers(kModifierShift);
  ASSERT_EQ(Snap(200, 50, 11, out), wide);
  EXPECT_EQ(out.first, (FixedPoint{F(200), F(50)}));
  EXPECT_EQ(out.second, (FixedPoint{F(240), F(50)}));
  host_.host().ui().SetModifiers(0);

  for (int16_t tool : {13, 14, 15}) {
    ASSERT_EQ(Snap(200, 50, tool, out), wide) << tool;
    EXPECT_EQ(out.first, (FixedPoint{F(220), F(50)}));
  }
}

TEST_F(SnapTest, RadialToolsFindNothingOnStraightShapes) {
  Place(kObjectRect, {F(100), F(100), F(200), F(300)});
  Path(kObjectLine, {{F(300), F(0)}, {F(300), F(100)}});
  Path(kObjectPolygon, {{F(400), F(0)}, {F(400), F(100)}, {F(450), F(50)}});
  for (int16_t tool : {13, 14, 15}) {
    for (auto [v, h] : {std::pair{100.0, 200.0}, {300.0, 50.0}, {400.0, 50.0}}) {
      SnapResult out;
      EXPECT_EQ(Snap(v, h, tool, out), 0) << tool << " " << v;
      EXPECT_EQ(out.first, (FixedPoint{}));
    }
  }
}

TEST_F(SnapTest, LinesComeBackLeftToRightAndPolygonsCloseTheirOutline) {
  const ObjectRef line = Path(kObjectLine, {{F(50), F(200)}, {F(10), F(20)}});
  SnapResult out;
  ASSERT_EQ(Snap(30, 110, 11, out), line);
  EXPECT_EQ(out.first, (FixedPoint{F(10), F(20)}));
  EXPECT_EQ(out.second, (FixedPoint{F(50), F(200)}));
  const ObjectRef upright = Path(kObjectLine, {{F(300), F(400)}, {F(250), F(400)}});
  ASSERT_EQ(Snap(275, 400, 11, out), upright);
  EXPECT_EQ(out.first, (FixedPoint{F(250), F(400)}));

  const ObjectRef triangle = Path(kObjectPolygon, {{F(500), F(0)}, {F(500), F(100)}, {F(600), F(100)}});
  // The closing edge from (600, 100) back to (500, 0) is picked like the others.
  ASSERT_EQ(Snap(550, 50, 11, out), triangle);
  EXPECT_EQ(out.first, (FixedPoint{F(500), F(0)}));
  EXPECT_EQ(out.second, (FixedPoint{F(600), F(100)}));
}

TEST_F(SnapTest, AreaToolsTakeAGroupWholeAndOthersItsMember) {
  const ObjectRef a = procs().NewObject();
  procs().MakeObjectOfKind(kObjectRect, a);
  FixedRect frame{F(0), F(0), F(50), F(50)};
  procs().SetObjectFrame(a, &frame);
  const ObjectRef group = procs().NewObject();
  procs().MakeObjectOfKind(kObjectGroup, group);
  procs().AppendChildObject(group, a);
  procs().RecalcObjectBounds(group, 0);
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host_.host().services().page->PlaceObjectAt(&top, group), 0);
  SnapResult out;
  EXPECT_EQ(Snap(25, 25, 16, out), group);
  EXPECT_EQ(Snap(0, 25, 11, out), a);
  EXPECT_EQ(Snap(0, 25, 17, out), group);
}

TEST_F(SnapTest, LockedObjectsAreNotMeasured) {
  const ObjectRef rect = Place(kObjectRect, {F(100), F(100), F(200), F(300)});
  procs().SetObjectFlags(rect, kObjectLocked, 1);
  SnapResult out;
  EXPECT_EQ(Snap(100, 200, 11, out), 0);
}

}  // namespace
}  // namespace lm::calipers::testing
