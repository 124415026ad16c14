// Recording from the palette (where steps land, the action never recorded
// twice in a row, the set and sequence made first, the target kept while
// the palette is closed) and playing back (what plays, in one undo group,
// the pause on the host's clock, where a Stop step leaves the selection).
#include "../outline.h"
#include "../outline_state.h"
#include "../playback.h"
#include "../recording.h"
#include "host/ui.h"
#include "palette_fixture.h"

namespace lm::sequencer {
namespace {

void Select(DialogWindow* palette, const ItemPath& path) {
  ClearSelection(palette);
  SelectPath(palette, path);
}

using RecordTest = PaletteTest;

TEST_F(RecordTest, StepsGoAfterTheSelectedStepInTheOrderRecorded) {
  Set set = MakeSet("A", 1, 5);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  ASSERT_NE(Open(), nullptr);
  Select(palette_, ItemPath{1, 1, 2, 0, 0});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  EXPECT_EQ(State().activity, kActivityRecording);
  RecordStep(101);
  RecordStep(102);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, 2, 101, 102, 3, 4, 5}));
  EXPECT_EQ(StopRecordingCommand(palette_), 0);
  EXPECT_EQ(suite().IsRecording(), 0);
  RecordStep(103);
  EXPECT_EQ(suite().CountSteps(sequence), 7);
}

TEST_F(RecordTest, TheUnrepeatedActionIsKeptOnceInARow) {
  Set set = MakeSet("A", 1, 0);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  ASSERT_NE(Open(), nullptr);
  Select(palette_, ItemPath{1, 1, 0, 0, 0});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  for (uint32_t id : {kUnrepeatedActionId, kUnrepeatedActionId, 7u, kUnrepeatedActionId}) RecordStep(id);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{kUnrepeatedActionId, 7, kUnrepeatedActionId}));
}

TEST_F(RecordTest, WithNothingSelectedASetAndASequenceAreNamedFirst) {
  ASSERT_NE(Open(), nullptr);
  ClearSelection(palette_);
  host::UserScript& script = host_.host().ui().script();
  // Cancelling the sequence's name records nothing, and leaves the set.
  script.TypeText(110, "Mine").PressItem(1).PressItem(2);
  EXPECT_EQ(StartRecordingCommand(palette_), kUserCancelled);
  EXPECT_EQ(suite().IsRecording(), 0);
  ASSERT_EQ(suite().CountSets(), 1);
  ClearSelection(palette_);
  script.TypeText(110, "Shadows").PressItem(1).TypeText(110, "Twice").PressItem(1);
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  ASSERT_EQ(suite().CountSets(), 2);
  Set set = suite().GetSetAt(1);
  char name[256] = {};
  suite().GetSetName(set, 255, name);
  EXPECT_STREQ(name, "Shadows");
  Sequence sequence = suite().GetSequenceAt(set, 1);
  suite().GetSequenceName(sequence, 255, name);
  EXPECT_STREQ(name, "Twice");
  RecordStep(5);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{5}));
  // A set name with a slash or a colon is refused with an alert.
  ClearSelection(palette_);
  script.TypeText(110, "a/b:c").PressItem(1).PressItem(2);
  EXPECT_EQ(StartRecordingCommand(palette_), kUserCancelled);
  ASSERT_FALSE(alerts().empty());
  EXPECT_NE(alerts().back().message.find("characters: '/',':'"), std::string::npos);
}

TEST_F(RecordTest, ClosingThePaletteKeepsTheTarget) {
  Set set = MakeSet("A", 1, 2);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  ASSERT_NE(Open(), nullptr);
  Select(palette_, ItemPath{1, 1, 1, 0, 0});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  RecordStep(50);
  // Closing asks whether to stop recording: Continue keeps it on.
  host_.host().ui().script().AnswerAlert({2});
  procs().ClosePalette(palette_);
  palette_ = nullptr;
  ASSERT_FALSE(alerts().empty());
  EXPECT_EQ(alerts().back().message, "Recording mode is on. Stop recording now?");
  RecordStep(51);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, 50, 51, 2}));
  // Reopened while recording, the palette goes on from the same place.
  ASSERT_NE(Open(), nullptr);
  RecordStep(52);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, 50, 51, 52, 2}));
  // Closed again and answered Stop, recording ends.
  host_.host().ui().script().AnswerAlert({1});
  procs().ClosePalette(palette_);
  palette_ = nullptr;
  EXPECT_EQ(suite().IsRecording(), 0);
  RecordStep(53);
  EXPECT_EQ(suite().CountSteps(sequence), 5);
}

int32_t InsertRefused(ActionSequence, uint32_t, ActionStep) { return -108; }

TEST_F(RecordTest, AStepThatCannotBeInsertedStaysTheHostsAndTheTargetStays) {
  Set set = MakeSet("A", 1, 2);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  ASSERT_NE(Open(), nullptr);
  Select(palette_, ItemPath{1, 1, 1, 0, 0});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  ActionManagerSuite refusing = suite();
  refusing.InsertStep = &InsertRefused;
  SetSuite(&refusing);
  Step refused = MakeStep(60);
  EXPECT_EQ(InsertRecordedStep(tool_, palette_, refused), 0);
  SetSuite(suite_);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, 2}));
  suite().DisposeStep(refused);
  EXPECT_EQ(InsertRecordedStep(tool_, palette_, MakeStep(61)), 1);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, 61, 2}));
}

using PlayTest = PaletteTest;

TEST_F(PlayTest, ALoneStepPlaysItselfAndTheLaterOnes) {
  MakeSet("A", 1, 5);
  ASSERT_NE(Open(), nullptr);
  NotePlays();
  Select(palette_, ItemPath{1, 1, 3, 0, 0});
  EXPECT_EQ(PlaySelection(palette_), 0);
  EXPECT_EQ(played_, (Ids{3, 4, 5}));
}

TEST_F(PlayTest, ASwitchedOffStepIsSkippedExceptInButtonMode) {
  Set set = MakeSet("A", 1, 5);
  suite().SetStepEnabled(suite().GetStepAt(suite().GetSequenceAt(set, 1), 3), 0);
  ASSERT_NE(Open(), nullptr);
  NotePlays();
  Select(palette_, ItemPath{1, 1, 0, 0, 0});
  EXPECT_EQ(PlaySelection(palette_), 0);
  EXPECT_EQ(played_, (Ids{1, 2, 4, 5}));
  EXPECT_EQ(State().activity, kActivityIdle);
  // Button mode plays every step, the switched-off one too.
  played_.clear();
  EXPECT_EQ(PlayButtonSequence(suite().GetSequenceAt(set, 1)), 0);
  EXPECT_EQ(played_, (Ids{1, 2, 3, 4, 5}));
}

TEST_F(PlayTest, ThePauseAfterEachStepWaitsOnTheHostsClock) {
  MakeSet("A", 1, 3);
  ASSERT_NE(Open(), nullptr);
  host_.host().ui().script().UseScriptedClock();
  NotePlays();
  State().feedbackMode = kFeedbackPause;
  State().pauseSeconds = 2;
  Select(palette_, ItemPath{1, 1, 0, 0, 0});
  const double start = procs().GetTimeSeconds();
  EXPECT_EQ(PlaySelection(palette_), 0);
  EXPECT_NEAR(procs().GetTimeSeconds() - start, 6.0, 0.01);
}

TEST_F(PlayTest, AStopStepLeavesTheLaterStepsAndSelectsTheNextOne) {
  struct Case {
    uint32_t stopAt;  // the Stop step's position in six
    Ids played;
    uint32_t selected;
  } cases[] = {{3, {1, 2, kStopActionId}, 4}, {6, {1, 2, 3, 4, 5, kStopActionId}, 1}};
  for (const Case& c : cases) {
    Set set = MakeSet("S", 1, 0);
    Sequence sequence = suite().GetSequenceAt(set, 1);
    for (uint32_t k = 1; k <= 6; ++k) suite().InsertStep(sequence, k, MakeStep(k == c.stopAt ? kStopActionId : k));
    ASSERT_NE(Open(), nullptr);
    NotePlays();
    const uint32_t setIndex = uint32_t(suite_->CountSets());
    Select(palette_, ItemPath{setIndex, 1, 0, 0, 0});
    played_.clear();
    EXPECT_EQ(PlaySelection(palette_), 0);
    EXPECT_EQ(played_, c.played);
    ItemPath selected{};
    ASSERT_EQ(GetSelectedPath(palette_, 0, &selected), 0);
    EXPECT_EQ(selected.step, c.selected);
    EXPECT_FALSE(StopRequested());
    EXPECT_EQ(State().stopRequested, 0u);
    SetSuite(suite_);
    procs().ClosePalette(palette_);
    palette_ = nullptr;
  }
}

TEST_F(PlayTest, ADoubleClickShowsAHiddenDialogOnce) {
  Set set = MakeSet("A", 1, 1);
  Step step = suite().GetStepAt(suite().GetSequenceAt(set, 1), 1);
  ASSERT_EQ(suite().GetStepDialogMode(step), kStepDialogHidden);
  ASSERT_NE(Open(), nullptr);
  NotePlays();
  EXPECT_EQ(PlayStepShowingDialog(palette_, step, ItemPath{1, 1, 1, 0, 0}), 0);
  EXPECT_EQ(gModes, (std::vector<int32_t>{kStepDialogShown}));
  EXPECT_EQ(suite().GetStepDialogMode(step), kStepDialogHidden);
}

TEST_F(PlayTest, ARaisedStopOrAPathThatNamesNothingPlaysNothing) {
  MakeSet("A", 1, 1);
  ASSERT_NE(Open(), nullptr);
  NotePlays();
  // A stop still raised plays nothing, once.
  Select(palette_, ItemPath{1, 1, 0, 0, 0});
  SetStopRequested(true);
  EXPECT_EQ(PlaySelection(palette_), 0);
  EXPECT_TRUE(played_.empty());
  EXPECT_FALSE(StopRequested());
  Select(palette_, ItemPath{1, 4, 0, 0, 0});
  EXPECT_EQ(PlaySelection(palette_), kNotFound);
  EXPECT_TRUE(played_.empty());
  EXPECT_EQ(State().activity, kActivityIdle);
}

// A replay that hands the step the parameters the user gave its dialog.
ActionDescriptor* gReplaced = nullptr;
ActionManagerSuite gSettingSuite;
int32_t PlayStepReplacing(ActionStep step) {
  ActionDescriptor* old = gSettingSuite.GetStepDescriptor(step);
  gSettingSuite.SetStepDescriptor(step, gReplaced);
  Services().action->DisposeDescriptor(old);
  gReplaced = nullptr;
  return 0;
}

TEST_F(PlayTest, ItemsOpenBeforeAReplayThatChangedTheParametersAreOpenAfterIt) {
  ActionService& a = *Services().action;
  auto descriptor = [&](std::vector<std::pair<uint32_t, bool>> items) {
    ActionWriter* writer = a.NewWriter();
    const FixedRect rect{0, 0, 10 << 16, 20 << 16};
    for (const auto& [key, isRect] : items) isRect ? a.PutRect(writer, key, &rect) : a.PutInteger(writer, key, 7);
    ActionDescriptor* made = nullptr;
    EXPECT_EQ(a.CloseWriter(0, writer, &made), 0);
    return made;
  };
  Set set = MakeSet("A", 1, 0);
  Step step = MakeStep(9);
  suite().SetStepDescriptor(step, descriptor({{2001, true}, {2002, true}, {2003, true}}));
  suite().InsertStep(suite().GetSequenceAt(set, 1), 1, step);
  ASSERT_NE(Open(), nullptr);
  const ItemPath path{1, 1, 1, 0, 0};
  for (const ItemPath& open :
       {ItemPath{1, 0, 0, 0, 0}, ItemPath{1, 1, 0, 0, 0}, path, ItemPath{1, 1, 1, 1, 0}, ItemPath{1, 1, 1, 3, 0}})
    ASSERT_EQ(SetExpandState(palette_, open, kNodeOpen), 0);
  // The replay puts 2002 first, makes 2003 a number and adds 2004.
  gReplaced = descriptor({{2002, true}, {2001, true}, {2003, false}, {2004, true}});
  gSettingSuite = suite();
  ActionManagerSuite setting = suite();
  setting.PlayStep = &PlayStepReplacing;
  SetSuite(&setting);
  a.SetCollectingParameters(1);
  Select(palette_, path);
  EXPECT_EQ(PlaySelection(palette_), 0);
  a.SetCollectingParameters(0);
  SetSuite(suite_);
  OutlineNodeList& outline = *State().outline;
  EXPECT_EQ(GetNodeState(outline, path), kNodeOpen);
  EXPECT_EQ(GetNodeState(outline, ItemPath{1, 1, 1, 1, 0}), kNodeClosed);  // 2002, closed before
  EXPECT_EQ(GetNodeState(outline, ItemPath{1, 1, 1, 2, 0}), kNodeOpen);    // 2001, open before
  EXPECT_EQ(GetNodeState(outline, ItemPath{1, 1, 1, 3, 0}), kNodeEmpty);   // 2003, now of another type
  EXPECT_EQ(GetNodeState(outline, ItemPath{1, 1, 1, 4, 0}), kNodeClosed);  // 2004, new
}

}  // namespace
}  // namespace lm::sequencer
