// 3D edit mode on the stand-in host: entering once, the keys, tools and key
// commands that leave or keep it, every press one "Edit Extrude" step, the
// orientation set or combined as a step, the frame made symmetric on the
// way out, a damaged record refused, and a closed document taking the mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "edit_box_record.h"
#include "edit_mode.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_pointer.h"
#include "host/undo.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::ObjectRef;

class EditMode : public SquareFixture {
 protected:
  void TearDown() override { LeaveExtrudeEdit(false); }
  Matrix4 Orientation(ObjectRef object) { return RecordOf(object).Header().view.orientation; }
  static bool Same(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  int32_t Key(int16_t key, uint16_t command) {
    lm::ToolKeyRecord record{0, key, 0, command};
    return host.ui().SendHookEvent(lm::TM_HOOK_KEY_DOWN, &record);
  }
  std::string LastUndoText() { return host.undo().UndoText(); }
};

TEST_F(EditMode, EnteringTwiceAnswersNoughtAndEscLeavesAsOneStep) {
  const ObjectRef object = ExtrudedSquare();
  ASSERT_EQ(EnterExtrudeEdit(object), 1);
  ASSERT_NE(CurrentEditMode(), nullptr);
  EXPECT_TRUE(IsRecordInEdit(object));
  EXPECT_NE(EditDatabaseOf(RecordOf(object)), nullptr);
  EXPECT_TRUE(CurrentEditMode()->handlesShown);
  const size_t steps = host.undo().UndoStepCount();
  EXPECT_EQ(EnterExtrudeEdit(object), 0);
  EXPECT_EQ(host.undo().UndoStepCount(), steps);

  EXPECT_EQ(Key(27, 0), 1);
  EXPECT_EQ(CurrentEditMode(), nullptr);
  EXPECT_FALSE(IsRecordInEdit(object));
  ASSERT_EQ(host.undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(LastUndoText(), "Undo Exit Extrude");
  // Undoing the exit enters again; redoing it leaves.
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_TRUE(IsRecordInEdit(object));
  ASSERT_EQ(host.undo().RedoStep(), 0);
  EXPECT_FALSE(IsRecordInEdit(object));
  EXPECT_EQ(CurrentEditMode(), nullptr);
}

TEST_F(EditMode, ToolsAndKeyCommandsThatKeepOrLeaveIt) {
  const ObjectRef object = ExtrudedSquare();
  ASSERT_EQ(EnterExtrudeEdit(object), 1);
  for (uint32_t kept : {lm::FourCC("DROP"), lm::FourCC("MAGN"), lm::FourCC("HAND"), lm::FourCC("ARRW")}) {
    host.ui().TellHooksToolChanged(kept);
    EXPECT_NE(CurrentEditMode(), nullptr) << kept;
  }
  for (uint16_t command : {0x900, 0x902, 0x903, 0x904, 0x905, 0x906, 0x943}) {
    EXPECT_EQ(Key(0, command), 1) << command;
  }
  EXPECT_EQ(Key(0, 0x901), 0);
  EXPECT_EQ(Key('a', 0), 0);
  EXPECT_NE(CurrentEditMode(), nullptr);
  host.ui().TellHooksToolChanged(lm::FourCC("TEXT"));
  EXPECT_EQ(CurrentEditMode(), nullptr);
  EXPECT_FALSE(IsRecordInEdit(object));
}

TEST_F(EditMode, APressThatMovesNothingIsStillOneStepThatUndoesToTheSameOrientation) {
  const ObjectRef object = ExtrudedSquare();
  ASSERT_EQ(EnterExtrudeEdit(object), 1);
  const Matrix4 start = Orientation(object);
  const size_t steps = host.undo().UndoStepCount();
  lm::FixedRect bounds{};
  procs().GetObjectBounds(object, &bounds);
  const lm::FixedPoint inside{bounds.top + (30 << 16), bounds.left + (30 << 16)};
  host.ui().mouse().Click(inside).Play();
  ASSERT_EQ(host.undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(LastUndoText(), "Undo Edit Extrude");
  EXPECT_FALSE(CurrentEditMode()->changed);
  EXPECT_EQ(procs().GetObjectFlags(object) & kObjectBusy, 0u);

  // A turning drag, then its undo.
  host.ui().mouse().Drag(inside, {inside.v, inside.h + (25 << 16)}, 3).Play();
  ASSERT_EQ(host.undo().UndoStepCount(), steps + 2);
  EXPECT_TRUE(CurrentEditMode()->changed);
  EXPECT_FALSE(Same(Orientation(object), start));
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_TRUE(Same(Orientation(object), start));
  EXPECT_TRUE(IsRecordInEdit(object));
}

// While the host cannot open an undo group, nothing changes: a press does
// nothing, Esc, another tool, the finishing command and Select All keep edit
// mode, and EditExtrude answers the group's error.
TEST_F(EditMode, WithoutAnUndoGroupNothingChanges) {
  const ObjectRef object = ExtrudedSquare();
  ASSERT_EQ(EnterExtrudeEdit(object), 1);
  const Matrix4 start = Orientation(object);
  const size_t steps = host.undo().UndoStepCount();
  lm::UndoService& undo = *host.services().undo;
  const auto begin = undo.BeginUndoGroup;
  undo.BeginUndoGroup = [] { return int32_t(-108); };
  lm::FixedRect bounds{};
  procs().GetObjectBounds(object, &bounds);
  const lm::FixedPoint inside{bounds.top + (30 << 16), bounds.left + (30 << 16)};
  host.ui().mouse().Drag(inside, {inside.v, inside.h + (25 << 16)}, 3).Play();
  EXPECT_TRUE(Same(Orientation(object), start));
  EXPECT_EQ(Key(27, 0), 1);
  EXPECT_NE(CurrentEditMode(), nullptr);
  EXPECT_TRUE(IsRecordInEdit(object));
  Matrix4 turn;
  MakeRotation(0, 30, 0, turn);
  EXPECT_EQ(EditExtrude(object, turn, false), -108);
  EXPECT_TRUE(Same(Orientation(object), start));
  // Every other way out of edit mode keeps it too: another tool, the
  // finishing key command and Select All.
  host.ui().TellHooksToolChanged(lm::FourCC("TEXT"));
  EXPECT_NE(CurrentEditMode(), nullptr);
  int32_t finished = lm::kNoObject;
  host.ui().SendHookEvent(lm::TM_HOOK_FINISH, &finished);
  EXPECT_NE(CurrentEditMode(), nullptr);
  host.ui().SendHookEvent(lm::TM_HOOK_SELECT_ALL, nullptr);
  EXPECT_NE(CurrentEditMode(), nullptr);
  EXPECT_TRUE(IsRecordInEdit(object));
  EXPECT_TRUE(host.ui().IsHookActive());
  undo.BeginUndoGroup = begin;
  EXPECT_EQ(host.undo().UndoStepCount(), steps);
  // With the group back, Esc leaves as one step.
  EXPECT_EQ(Key(27, 0), 1);
  EXPECT_EQ(CurrentEditMode(), nullptr);
  EXPECT_EQ(host.undo().UndoStepCount(), steps + 1);
}

// No listener to be had: the object stays as it was and no hook runs.
TEST_F(EditMode, WithoutAListenerNothingStarts) {
  const ObjectRef object = ExtrudedSquare();
  lm::HostProcs& hostProcs = host.procs();
  const auto make = hostProcs.NewListenerWithHandler;
  hostProcs.NewListenerWithHandler = [](lm::HostProc, uint32_t) -> lm::Listener* { return nullptr; };
  const size_t steps = host.undo().UndoStepCount();
  EXPECT_EQ(EnterExtrudeEdit(object), 1);
  hostProcs.NewListenerWithHandler = make;
  EXPECT_EQ(CurrentEditMode(), nullptr);
  EXPECT_FALSE(IsRecordInEdit(object));
  EXPECT_FALSE(host.ui().IsHookActive());
  EXPECT_EQ(host.undo().UndoStepCount(), steps);
}

TEST_F(EditMode, EditExtrudeReplacesOrCombinesTheOrientationAndStaysInEditMode) {
  const ObjectRef object = ExtrudedSquare();
  Matrix4 turn;
  MakeRotation(0, 30, 0, turn);
  const size_t steps = host.undo().UndoStepCount();
  // Not yet in edit mode: the command enters it in its own step.
  ASSERT_EQ(EditExtrude(object, turn, false), 0);
  EXPECT_TRUE(IsRecordInEdit(object));
  EXPECT_TRUE(Same(Orientation(object), turn));
  EXPECT_EQ(host.undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(LastUndoText(), "Undo Edit Extrude");
  ASSERT_EQ(EditExtrude(object, turn, true), 0);
  Matrix4 twice;
  MatrixMultiply(turn, turn, twice);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(Orientation(object).m[i][j], twice.m[i][j], 1e-12);
  EXPECT_NE(CurrentEditMode(), nullptr);
  // The model matrix is the size times the orientation.
  const ExtrusionHeader h = RecordOf(object).Header();
  EXPECT_NEAR(h.view.modelMatrix.m[0][0], h.view.size.x * twice.m[0][0], 1e-9);
  EXPECT_EQ(EditExtrude(lm::kNoObject, turn, false), 0);
}

TEST_F(EditMode, TheFrameIsMadeSymmetricAboutTheCentreOfRotation) {
  struct Case {
    double low, high, centre, wantLow, wantHigh;
  };
  for (const Case& c :
       {Case{0, 100, 70, 0, 141}, Case{0, 100, 50, -1, 100}, Case{0, 100, 20, -61, 100}, Case{20, 60, 40, 19, 60}}) {
    double low = c.low, high = c.high;
    SymmetricSpan(c.centre, low, high);
    EXPECT_DOUBLE_EQ(low, c.wantLow) << c.centre;
    EXPECT_DOUBLE_EQ(high, c.wantHigh) << c.centre;
  }
  // Left after a turn, the frame takes the rule: the record's centre lies in
  // the frame's middle.
  const ObjectRef object = ExtrudedSquare();
  ASSERT_EQ(EnterExtrudeEdit(object), 1);
  lm::FixedRect bounds{};
  procs().GetObjectBounds(object, &bounds);
  const lm::FixedPoint inside{bounds.top + (30 << 16), bounds.left + (30 << 16)};
  host.ui().mouse().Drag(inside, {inside.v + (10 << 16), inside.h + (25 << 16)}, 3).Play();
  ASSERT_EQ(Key(27, 0), 1);
  lm::FixedRect frame{};
  procs().GetObjectFrame(object, &frame);
  const Point2D centre = RecordOf(object).Header().view.centre;
  EXPECT_NEAR((lm::FixedToDouble(frame.left) + lm::FixedToDouble(frame.right)) / 2, centre.x, 1e-3);
  EXPECT_NEAR((lm::FixedToDouble(frame.top) + lm::FixedToDouble(frame.bottom)) / 2, centre.y, 1e-3);
}

TEST_F(EditMode, ADamagedOrientationIsRefusedWithOneAlert) {
  const ObjectRef object = ExtrudedSquare();
  for (double bad : {std::nan(""), 0.0}) {
    Record record = RecordOf(object);
    ExtrusionHeader h = record.Header();
    const ExtrusionHeader kept = h;
    for (auto& row : h.view.orientation.m) row[0] = bad;
    record.Store(h);
    const size_t alerts = host.alerts().shown().size();
    EXPECT_EQ(EnterExtrudeEdit(object), 0);
    EXPECT_EQ(host.alerts().shown().size(), alerts + 1);
    EXPECT_EQ(host.alerts().shown().back().message,
              "This extruded object is damaged: its 3D orientation cannot be edited.");
    EXPECT_EQ(CurrentEditMode(), nullptr);
    EXPECT_FALSE(IsRecordInEdit(object));
    record.Store(kept);
  }
}

TEST_F(EditMode, ClosingTheDocumentEndsTheModeAndTakesItsHookAndBoxAway) {
  const ObjectRef object = ExtrudedSquare();
  ASSERT_EQ(EnterExtrudeEdit(object), 1);
  ASSERT_TRUE(host.ui().IsHookActive());
  const size_t steps = host.undo().UndoStepCount();
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(procs().CloseDocument(host.documents().documentOrder().front()), 0);
  EXPECT_EQ(CurrentEditMode(), nullptr);
  EXPECT_FALSE(host.ui().IsHookActive());
  EXPECT_EQ(procs().GetSharedSlotValue(procs().FindSharedSlot(kExtrudeOwner, 0)), nullptr);
  EXPECT_LE(host.undo().UndoStepCount(), steps);
}

}  // namespace
