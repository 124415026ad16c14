// Dragging an extruded object in edit mode with the scripted mouse: a press
// let go at once changes nothing, the arc-ball turns the pole toward the
// movement, and a stretch along a face's axis keeps every size between the
// smallest and largest, grows again past the centre, scales all three with
// Alt, and waits for a pixel of reach when it starts on the centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "edit_box_record.h"
#include "edit_drag.h"
#include "host/draw_recording.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/ui_pointer.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::ObjectRef;

// What the hook passes to the drag, and what the drag answered.
struct HookDrag {
  ObjectRef object = -1;
  int32_t face = 0, handle = 0;
  bool forced = false;  // face and handle as set, not hit-tested
  bool changed = false;
  int presses = 0;
};
HookDrag gDrag;

bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The hooks hear the tool's press first: taking it keeps the tool from
// dragging, and the press comes again as the hooks' own.
int32_t DragOnPress(uint32_t code, void* data) {
  if (code == lm::TM_TOOL_MOUSE_DOWN) return 1;
  if (code != lm::TM_HOOK_MOUSE_DOWN) return 0;
  const auto* event = static_cast<const lm::ToolMouseEvent*>(data);
  lm::FixedRect frame{};
  lm::Host().GetObjectBounds(gDrag.object, &frame);
  if (!gDrag.forced) HitRecordHandle(RecordOf(gDrag.object), event->window, frame, &gDrag.face, &gDrag.handle);
  uint8_t live = 0;
  gDrag.changed = TrackRecordDrag(gDrag.object, gDrag.face, gDrag.handle, &frame, &live);
  ++gDrag.presses;
  return 1;
}

class EditDrag : public SquareFixture {
 protected:
  void SetUp() override {
    gDrag = HookDrag{};
    gDrag.object = object = ExtrudedSquare();
    ASSERT_TRUE(BeginRecordEdit(object));
    ASSERT_EQ(procs().InstallToolEventHook(&DragOnPress), 1);
  }
  void TearDown() override {
    procs().RemoveToolEventHook(&DragOnPress);
    EndRecordEdit(object);
  }
  ExtrusionHeader Header() { return RecordOf(object).Header(); }
  EditObjectDB& Box() { return *EditDatabaseOf(RecordOf(object)); }
  lm::WindowPoint Window(const lm::FixedPoint& p) {
    lm::WindowPoint w{};
    procs().DocToWindowPoint(&p, &w);
    return w;
  }
  lm::FixedPoint Doc(double h, double v) {
    const lm::WindowPoint w{int16_t(v), int16_t(h)};
    lm::FixedPoint p{};
    procs().WindowToDocPoint(&w, &p);
    return p;
  }
  lm::WindowPoint Centre() {
    lm::FixedPoint c{};
    Box().ProjectBoxCentre(&c);
    return Window(c);
  }
  lm::WindowPoint Handle(int32_t face) {
    lm::FixedPoint c{};
    Box().GetFaceCentre(face, &c);
    return Window(c);
  }
  // A press at `from`, moves through `path` and the release at its end.
  void Drag(lm::WindowPoint from, std::initializer_list<lm::WindowPoint> path, uint32_t modifiers = 0) {
    auto& mouse = host.ui().mouse();
    mouse.Press(Doc(from.h, from.v), modifiers);
    lm::WindowPoint last = from;
    for (const lm::WindowPoint& p : path) mouse.MoveTo(Doc(p.h, p.v), modifiers), last = p;
    mouse.Release(Doc(last.h, last.v), modifiers);
    mouse.Play();
  }
  ObjectRef object = -1;
};

TEST_F(EditDrag, AReleaseWithoutMovingChangesNothingAndTakesTheCircleAway) {
  const ExtrusionHeader before = Header();
  const lm::WindowPoint c = Centre();
  lm::host::RecordingPort port;
  Drag({int16_t(c.v + 5), int16_t(c.h + 5)}, {});
  EXPECT_EQ(gDrag.presses, 1);
  EXPECT_FALSE(gDrag.changed);
  EXPECT_EQ(gDrag.face, kNoFace);
  EXPECT_TRUE(SameMatrix(Header().view.orientation, before.view.orientation));
  // The rotation circle was shown and taken away, both in the XOR pen.
  EXPECT_EQ(port.Of("DrawOval").size(), 2u);
}

// A press held still past 200 ms redraws the object itself as it turns and
// shows no circle; one that moves sooner shows the circle. Each scripted
// move takes the stand-in's hand 100 ms and the poll sleeps 20 ms between
// looks, so a hold of 80 ms still moves at 200 ms and one of 81 does not.
TEST_F(EditDrag, APressHeldPast200MillisecondsTurnsLive) {
  const ExtrusionHeader start = Header();
  const lm::WindowPoint c = Centre();
  const auto circles = [&](uint64_t held) {
    // Each press on the object as it was, and none a double click.
    EndRecordEdit(object);
    RecordOf(object).Store(start);
    EXPECT_TRUE(BeginRecordEdit(object));
    host.messages().Spend(1000);
    lm::host::RecordingPort port;
    auto& mouse = host.ui().mouse();
    mouse.Press(Doc(c.h + 1, c.v + 1)).Hold(held).MoveTo(Doc(c.h + 20, c.v + 1)).Release(Doc(c.h + 20, c.v + 1));
    mouse.Play();
    EXPECT_TRUE(gDrag.changed) << held;
    return port.Of("DrawOval").size();
  };
  for (uint64_t held : {0, 80}) EXPECT_EQ(circles(held), 2u) << held;
  for (uint64_t held : {81, 250}) EXPECT_EQ(circles(held), 0u) << held;
}

TEST_F(EditDrag, TheArcBallTurnsThePoleTowardTheMovement) {
  const lm::WindowPoint c = Centre();
  const Matrix4 before = Header().view.orientation;
  lm::FixedRect frame{};
  procs().GetObjectBounds(object, &frame);
  const double r =
      std::hypot(lm::FixedToDouble(frame.right - frame.left), lm::FixedToDouble(frame.bottom - frame.top)) / 2;
  Drag({int16_t(c.v + 1), c.h}, {{int16_t(c.v + 1), int16_t(c.h + 30)}});
  EXPECT_TRUE(gDrag.changed);
  // The new orientation is the old one after the turn that takes +z to
  // (30, 0, r).
  const Matrix4 after = Header().view.orientation;
  Matrix4 inverse;  // the transpose of a rotation
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) inverse.m[i][j] = before.m[j][i];
  Matrix4 turn;
  MatrixMultiply(inverse, after, turn);
  const double d = std::hypot(30.0, r);
  EXPECT_NEAR(turn.m[2][0], 30 / d, 1e-9);
  EXPECT_NEAR(turn.m[2][1], 0, 1e-9);
  EXPECT_NEAR(turn.m[2][2], r / d, 1e-9);
  EXPECT_NEAR(turn.m[1][1], 1, 1e-9);
  // The model matrix went with it.
  EXPECT_NEAR(Header().view.modelMatrix.m[2][2], Header().view.size.z * after.m[2][2], 1e-9);
}

TEST_F(EditDrag, StretchingAlongTheRightFaceGrowsOnlyItsAxisAndAgainPastTheCentre) {
  const ExtrusionHeader before = Header();
  const lm::WindowPoint c = Centre(), h4 = Handle(4);
  const double ux = double(c.h - h4.h), uy = double(c.v - h4.v);
  const double length = std::hypot(ux, uy);
  auto reach = [&](lm::WindowPoint p) { return (ux * (c.h - p.h) + uy * (c.v - p.v)) / length; };
  const lm::WindowPoint out{h4.v, int16_t(h4.h + 20)};
  Drag(h4, {out});
  EXPECT_EQ(gDrag.face, 4);
  EXPECT_EQ(gDrag.handle, kFaceHandle);
  ASSERT_TRUE(gDrag.changed);
  EXPECT_EQ(Header().rotationAxis, 0);
  EXPECT_NEAR(Header().view.size.x, before.view.size.x * std::fabs(reach(out) / reach(h4)), 1e-9);
  EXPECT_EQ(Header().view.size.y, before.view.size.y);
  EXPECT_EQ(Header().view.size.z, before.view.size.z);
  EXPECT_TRUE(SameMatrix(Header().view.orientation, before.view.orientation));

  // Through the centre to the far side: it shrinks to the smallest size and
  // grows again, never turned inside out.
  const double start = Header().view.size.x;
  const lm::WindowPoint h = Handle(4);
  const lm::WindowPoint near{int16_t(c.v + (h.v - c.v) / 1000), int16_t(c.h + (h.h - c.h) / 1000)};
  const lm::WindowPoint far{int16_t(c.v - (h.v - c.v) * 4 / 5), int16_t(c.h - (h.h - c.h) * 4 / 5)};
  const double hx = double(c.h - h.h), hy = double(c.v - h.v);
  auto reachNow = [&](lm::WindowPoint p) { return hx * (c.h - p.h) + hy * (c.v - p.v); };
  Drag(h, {near, far});
  EXPECT_GE(Header().view.size.x, kSmallestSize);
  EXPECT_NEAR(Header().view.size.x, start * std::fabs(reachNow(far) / reachNow(h)), 1e-9);
}

TEST_F(EditDrag, AltStretchesAllThreeAxesByOneRatioWithinTheLimits) {
  const ExtrusionHeader before = Header();
  const lm::WindowPoint h4 = Handle(4);
  Drag(h4, {{h4.v, int16_t(h4.h + 25)}}, lm::kModifierAlt);
  const double ratio = Header().view.size.x / before.view.size.x;
  EXPECT_GT(ratio, 1.2);
  EXPECT_NEAR(Header().view.size.y / before.view.size.y, ratio, 1e-12);
  EXPECT_NEAR(Header().view.size.z / before.view.size.z, ratio, 1e-12);

  // Far out, no axis passes the largest page coordinate.
  const lm::WindowPoint c = Centre(), h = Handle(4);
  const lm::WindowPoint nearCentre{int16_t(c.v + (h.v - c.v) / 10), int16_t(c.h + (h.h - c.h) / 10)};
  gDrag.forced = true, gDrag.face = 4, gDrag.handle = kFaceHandle;
  Drag(nearCentre, {{h.v, int16_t(h.h + 3000)}}, lm::kModifierAlt);
  for (double s : {Header().view.size.x, Header().view.size.y, Header().view.size.z}) EXPECT_LE(s, kLargestSize);
}

TEST_F(EditDrag, AStretchStartedOnTheCentreLineWaitsForAPixelOfReach) {
  gDrag.forced = true, gDrag.face = 4, gDrag.handle = kFaceHandle;
  const ExtrusionHeader before = Header();
  const lm::WindowPoint c = Centre(), h4 = Handle(4);
  const double ux = double(c.h - h4.h), uy = double(c.v - h4.v);
  const double length = std::hypot(ux, uy);
  auto reach = [&](lm::WindowPoint p) { return (ux * (c.h - p.h) + uy * (c.v - p.v)) / length; };
  // Along the line through the centre across the handle's direction.
  const lm::WindowPoint on{int16_t(c.v - std::lround(20 * ux / length)), int16_t(c.h + std::lround(20 * uy / length))};
  ASSERT_LT(std::fabs(reach(on)), 1.0);
  const lm::WindowPoint first{int16_t(on.v + (h4.v - c.v) / length * 6), int16_t(on.h + (h4.h - c.h) / length * 6)};
  const lm::WindowPoint second{int16_t(on.v + (h4.v - c.v) / length * 18), int16_t(on.h + (h4.h - c.h) / length * 18)};
  Drag(on, {first});
  // The movement that gave the reach set where the stretch begins: no jump.
  EXPECT_FALSE(gDrag.changed);
  EXPECT_EQ(Header().view.size.x, before.view.size.x);
  Drag(on, {first, second});
  ASSERT_GE(std::fabs(reach(first)), 1.0);
  EXPECT_NEAR(Header().view.size.x, before.view.size.x * std::fabs(reach(second) / reach(first)), 1e-9);
}

TEST_F(EditDrag, WithoutAnEditBoxAPressTurnsNothing) {
  EndRecordEdit(object);
  lm::host::Memory& memory = host.memory();
  const uint64_t limit = memory.limit();
  memory.SetLimit(memory.liveBytes());
  EXPECT_FALSE(BeginRecordEdit(object));
  memory.SetLimit(limit);
  ASSERT_TRUE(IsRecordInEdit(object));
  const ExtrusionHeader before = Header();
  lm::FixedRect bounds{};
  procs().GetObjectBounds(object, &bounds);
  const lm::WindowPoint from = Window({bounds.top + (30 << 16), bounds.left + (30 << 16)});
  Drag(from, {{from.v, int16_t(from.h + 30)}});
  EXPECT_EQ(gDrag.presses, 1);
  EXPECT_FALSE(gDrag.changed);
  EXPECT_EQ(gDrag.face, -1);
  EXPECT_EQ(gDrag.handle, -1);
  EXPECT_TRUE(SameMatrix(Header().view.orientation, before.view.orientation));
}

}  // namespace
