// Placing the axis of a Circular extrusion: where the axis starts and how it
// follows the pointer, the radius it gives, and the mode on the stand-in
// host, finished into a surface in edit mode, kept or cancelled by tools,
// and cancelled by undoing the Extrude step.
#include <gtest/gtest.h>

#include <vector>

#include "edit_mode.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_pointer.h"
#include "host/undo.h"
#include "square_fixture.h"
#include "sweep_radius.h"

namespace {

using namespace lm::extrude;
using lm::FixedPoint;
using lm::FixedRect;
using lm::ObjectRef;

constexpr lm::Fixed P(double v) { return lm::Fixed(v * 65536.0); }

// 100 x 40 points with its top left at the origin: centre (50, 20).
constexpr FixedRect kBounds{0, 0, P(40), P(100)};

class SweepAxis : public SquareFixture {
 protected:
  void TearDown() override {
    CancelSweepRadiusEdit();
    LeaveExtrudeEdit(false);
  }
  // The bar chosen in the palette and applied as a Circular extrusion.
  ObjectRef StartOnBar(size_t* stepsBefore = nullptr) {
    const ObjectRef bar = PlaceRect(100, 100, 40, 100);
    if (stepsBefore != nullptr) *stepsBefore = host.undo().UndoStepCount();
    Module().palette.currentObject = bar;
    ExtrusionSettings settings = Module().palette.working;
    settings.type = kExtrudeCircular;
    RotationMatrixFromDegrees(12, 13, 2, settings.matrix);
    EXPECT_EQ(ApplyExtrusion(&settings, true, nullptr), 0);
    return bar;
  }
  int32_t Key(uint16_t command) {
    lm::ToolKeyRecord record{0, 0, 0, command};
    return host.ui().SendHookEvent(lm::TM_HOOK_KEY_DOWN, &record);
  }
  bool AnyExtruded() {
    lm::PageService& pages = *host.services().page;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) {
      if (IsExtrudedObject(pages.GetObjectByIndex(layer, i))) return true;
    }
    return false;
  }
};

TEST_F(SweepAxis, ANewAxisStandsOnTheRightEdgeOrLiesAlongTheBottom) {
  SweepParams params;
  params.axisRatio = 1.0;
  params.axisOrientation = 1;
  FixedRect axis{};
  PlaceMirrorAxis(params, kBounds, &axis);
  EXPECT_EQ(axis, (FixedRect{P(-8), P(100), P(48), P(100)}));
  params.axisOrientation = 0;
  PlaceMirrorAxis(params, kBounds, &axis);
  EXPECT_EQ(axis, (FixedRect{P(40), P(-8), P(40), P(108)}));
  // Another orientation leaves the axis as it was.
  params.axisOrientation = 2;
  PlaceMirrorAxis(params, kBounds, &axis);
  EXPECT_EQ(axis, (FixedRect{P(40), P(-8), P(40), P(108)}));
}

TEST_F(SweepAxis, TheAxisFollowsOutsideJumpsAcrossAndNeverStopsInside) {
  SweepParams params;
  params.axisRatio = 1.0;
  params.axisOrientation = 1;
  FixedRect axis{};
  PlaceMirrorAxis(params, kBounds, &axis);
  struct Step {
    double h, v;
    int32_t orientation;
    double at;  // the axis's x (vertical) or y (horizontal)
    bool placed;
  };
  const Step steps[] = {
      {150, 20, 1, 150, false},  // right of the object: followed
      {-20, 20, 1, 0, false},    // left of it while the axis is right: to the left edge
      {-30, 20, 1, -30, false},  // then followed
      {50, 30, 0, 40, true},     // over the width below the centre: along the bottom
      {50, 10, 0, 0, false},     // above the centre: to the top edge
      {50, -15, 0, -15, false},  // above the object: followed
      {50, 5, 0, 0, false},      // back over it: the top edge
      {120, 5, 1, 100, true},    // beside it on the right: standing on the right edge
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.h << ", " << s.v);
    EXPECT_EQ(MoveMirrorAxis(kBounds, {P(s.v), P(s.h)}, &params, &axis), s.placed);
    EXPECT_EQ(params.axisOrientation, s.orientation);
    if (s.orientation == 1) {
      EXPECT_EQ(axis.left, P(s.at));
      EXPECT_EQ(axis.right, P(s.at));
    } else {
      EXPECT_EQ(axis.top, P(s.at));
      EXPECT_EQ(axis.bottom, P(s.at));
    }
  }
}

TEST_F(SweepAxis, TheRadiusAndTheMirroredBounds) {
  SweepParams params;
  params.axisOrientation = 1;
  struct Case {
    double x, ratio;
  };
  for (const Case& c : {Case{100, 1.0}, Case{150, 2.0}, Case{0, -1.0}}) {
    const FixedRect axis{P(-8), P(c.x), P(48), P(c.x)};
    EXPECT_DOUBLE_EQ(RadiusRatioOf(params, kBounds, axis), c.ratio) << c.x;
  }
  params.axisRatio = 1.0;
  EXPECT_EQ(MirroredBounds(params, kBounds), (FixedRect{0, 0, P(40), P(200)}));
  params.axisRatio = -1.0;
  EXPECT_EQ(MirroredBounds(params, kBounds), (FixedRect{0, P(-100), P(40), P(100)}));
  params.axisOrientation = 0;
  params.axisRatio = 2.0;
  EXPECT_EQ(MirroredBounds(params, kBounds), (FixedRect{0, 0, P(120), P(100)}));
}

TEST_F(SweepAxis, ReturnBuildsTheSurfaceInEditModeAsOneStep) {
  size_t steps = 0;
  const ObjectRef bar = StartOnBar(&steps);
  ASSERT_NE(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_NE(procs().GetSharedSlotValue(ExtrudeSlot(1)), nullptr);
  EXPECT_FALSE(AnyExtruded());
  EXPECT_EQ(host.undo().UndoStepCount(), steps + 1);
  // Swallowed and passed commands, then Return.
  EXPECT_EQ(Key(0x902), 1);
  EXPECT_EQ(Key(0x901), 0);
  EXPECT_NE(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_EQ(Key(0x940), 1);
  EXPECT_EQ(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_EQ(procs().GetSharedSlotValue(ExtrudeSlot(1)), nullptr);
  ASSERT_TRUE(AnyExtruded());
  EditModeState* edit = CurrentEditMode();
  ASSERT_NE(edit, nullptr);
  const ObjectRef made = edit->object;
  double x = 0, y = 0, z = 0;
  GetExtrusionSize(made, &x, &y, &z);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(z, 200);
  EXPECT_EQ(RecordOf(made).Header().extrusionType, kExtrudeCircular);
  EXPECT_EQ(host.undo().UndoStepCount(), steps + 2);
  EXPECT_EQ(host.undo().UndoText(), "Undo EndSurf");
  // Undoing the surface gives the bar back.
  LeaveExtrudeEdit(false);
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_FALSE(AnyExtruded());
  EXPECT_EQ(procs().GetObjectKind(bar), lm::kObjectPolygon);
}

// While the host cannot open an undo group, Return makes nothing and the
// axis stays to be placed; with the group back, Return finishes as usual.
TEST_F(SweepAxis, WithoutAnUndoGroupReturnKeepsTheMode) {
  size_t steps = 0;
  const ObjectRef bar = StartOnBar(&steps);
  ASSERT_NE(CurrentSweepRadiusEdit(), nullptr);
  lm::UndoService& undo = *host.services().undo;
  const auto begin = undo.BeginUndoGroup;
  undo.BeginUndoGroup = [] { return int32_t(-108); };
  Key(0x940);
  undo.BeginUndoGroup = begin;
  EXPECT_NE(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_TRUE(host.ui().IsHookActive());
  EXPECT_FALSE(AnyExtruded());
  EXPECT_EQ(CurrentEditMode(), nullptr);
  EXPECT_EQ(procs().GetObjectKind(bar), lm::kObjectPolygon);
  EXPECT_EQ(host.undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(Key(0x940), 1);
  EXPECT_EQ(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_TRUE(AnyExtruded());
  EXPECT_EQ(host.undo().UndoStepCount(), steps + 2);
}

TEST_F(SweepAxis, TheArrowCancelsAndTheViewToolsKeepTheMode) {
  const ObjectRef bar = StartOnBar();
  ASSERT_NE(CurrentSweepRadiusEdit(), nullptr);
  for (uint32_t kept : {lm::FourCC("DROP"), lm::FourCC("MAGN"), lm::FourCC("HAND")}) {
    host.ui().TellHooksToolChanged(kept);
    EXPECT_NE(CurrentSweepRadiusEdit(), nullptr);
  }
  host.ui().TellHooksToolChanged(lm::FourCC("ARRW"));
  EXPECT_EQ(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_FALSE(host.ui().IsHookActive());
  EXPECT_FALSE(AnyExtruded());
  EXPECT_EQ(procs().GetObjectKind(bar), lm::kObjectPolygon);
}

TEST_F(SweepAxis, UndoingTheExtrudeStepCancelsTheModeAndLeavesTheSource) {
  const ObjectRef bar = StartOnBar();
  ASSERT_NE(CurrentSweepRadiusEdit(), nullptr);
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_FALSE(host.ui().IsHookActive());
  EXPECT_FALSE(AnyExtruded());
  EXPECT_EQ(procs().GetObjectKind(bar), lm::kObjectPolygon);
}

TEST_F(SweepAxis, DraggingTheAxisAcrossGivesTheLeftEdgeThenFollows) {
  StartOnBar();
  // The bar is at 100 .. 200 across: the axis stands at 200.
  auto& mouse = host.ui().mouse();
  mouse.Press({P(120), P(201)}).MoveTo({P(120), P(260)}).MoveTo({P(120), P(60)}).Release({P(120), P(60)}).Play();
  ASSERT_NE(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_EQ(CurrentSweepRadiusEdit()->axis.left, P(100));
  EXPECT_DOUBLE_EQ(CurrentSweepRadiusEdit()->params.axisRatio, -1.0);
  mouse.Press({P(120), P(101)}).MoveTo({P(120), P(50)}).Release({P(120), P(50)}).Play();
  EXPECT_EQ(CurrentSweepRadiusEdit()->axis.left, P(50));
  EXPECT_DOUBLE_EQ(CurrentSweepRadiusEdit()->params.axisRatio, -2.0);
  // A press away from the axis moves nothing.
  mouse.Press({P(120), P(150)}).MoveTo({P(120), P(300)}).Release({P(120), P(300)}).Play();
  EXPECT_EQ(CurrentSweepRadiusEdit()->axis.left, P(50));
}

TEST_F(SweepAxis, ClosingTheDocumentCancelsTheModeWithItsCopyAndHook) {
  StartOnBar();
  ASSERT_NE(CurrentSweepRadiusEdit(), nullptr);
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(procs().CloseDocument(host.documents().documentOrder().front()), 0);
  EXPECT_EQ(CurrentSweepRadiusEdit(), nullptr);
  EXPECT_FALSE(host.ui().IsHookActive());
  EXPECT_EQ(procs().GetSharedSlotValue(ExtrudeSlot(1)), nullptr);
}

}  // namespace
