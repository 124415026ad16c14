// The palette's commands and dialogs: the Play Options and Info dialogs,
// Delete, Duplicate, Insert Stop, the dialog and enable columns, the names
// the dialogs take, what is left when naming fails, and a playback that
// records nothing.
#include <string>
#include <utility>

#include "../editing_commands.h"
#include "../name_dialogs.h"
#include "../option_dialogs.h"
#include "../outline_state.h"
#include "../palette_buttons.h"
#include "../palette_drag.h"
#include "../palette_events.h"
#include "../palette_state.h"
#include "../playback.h"
#include "../recording.h"
#include "../registry.h"
#include "../row_context_menu.h"
#include "../selection_commands.h"
#include "../stop_commands.h"
#include "../structure.h"
#include "host/ui.h"
#include "palette_fixture.h"

namespace lm::sequencer {
namespace {

class CommandsTest : public PaletteTest {
 protected:
  host::UserScript& script() { return host_.host().ui().script(); }
  const host::ShownDialog& LastDialog() { return host_.host().ui().shownDialogs().back(); }
  // Sets A and B of one sequence of one step each, both read from files.
  std::pair<Set, Set> TwoSavedSets() {
    Set first = MakeSet("A", 1, 1);
    Set second = MakeSet("B", 1, 1);
    AddRegistryEntry(first, "/a.LMA");
    AddRegistryEntry(second, "/b.LMA");
    return {first, second};
  }
  void Select(std::initializer_list<ItemPath> paths) {
    ClearSelection(palette_);
    for (const ItemPath& path : paths) SelectPath(palette_, path);
  }
};

TEST_F(CommandsTest, PlayOptionsShowTheModeAndChangeOnlyOnOk) {
  ASSERT_NE(Open(), nullptr);
  State().feedbackMode = kFeedbackPause;
  State().pauseSeconds = 2;
  // Refresh After Sequence greys the seconds but keeps them; Ok stores it.
  script().PressItem(kRefreshRadio).PressItem(1);
  ASSERT_EQ(PlayOptionsCommand(palette_), 0);
  const host::ShownDialog& shown = LastDialog();
  ASSERT_NE(shown.OpenedItem(kPauseRadio), nullptr);
  EXPECT_EQ(shown.OpenedItem(kPauseRadio)->value, 1.0);
  EXPECT_EQ(shown.OpenedItem(kRefreshRadio)->value, 0.0);
  EXPECT_TRUE(shown.OpenedItem(kSecondsField)->enabled);
  EXPECT_EQ(shown.OpenedItem(kSecondsField)->value, 2.0);
  EXPECT_EQ(State().feedbackMode, kFeedbackRefresh);
  EXPECT_EQ(State().pauseSeconds, 2u);
  // A field value of 2.7 is stored as 2 whole seconds, and the host's switch is set.
  script().PressItem(kPauseRadio).SetValue(kSecondsField, 2.7).PressItem(kUpdateSettingsBox).PressItem(1);
  ASSERT_EQ(PlayOptionsCommand(palette_), 0);
  EXPECT_EQ(State().feedbackMode, kFeedbackPause);
  EXPECT_EQ(State().pauseSeconds, 2u);
  EXPECT_EQ(Services().action->IsCollectingParameters(), 1);
  // Cancel after changing everything keeps all three.
  script().PressItem(kNoFeedbackRadio).SetValue(kSecondsField, 4).PressItem(kUpdateSettingsBox).PressItem(2);
  ASSERT_EQ(PlayOptionsCommand(palette_), 0);
  EXPECT_EQ(State().feedbackMode, kFeedbackPause);
  EXPECT_EQ(State().pauseSeconds, 2u);
  EXPECT_EQ(Services().action->IsCollectingParameters(), 1);
  Services().action->SetCollectingParameters(0);
}

TEST_F(CommandsTest, InfoKeepsALongCommentAndMarksTheSetThatHoldsTheSequence) {
  const auto [first, second] = TwoSavedSets();
  ASSERT_NE(Open(), nullptr);
  const std::string comment(450, 'c');
  // A row of the other set is selected: the set of the edited sequence is marked.
  Select({ItemPath{1, 0, 0, 0, 0}});
  ItemRef ref{};
  ASSERT_EQ(MakeItemRef(&ref, ItemPath{2, 1, 0, 0, 0}), 0);
  script().TypeText(kInfoField, comment).PressItem(1);
  EXPECT_EQ(RunInfoDialog(palette_, ref), 0);
  char stored[kInfoBuffer] = {};
  suite().GetSequenceInfo(ref.sequence, int32_t(kInfoBuffer), stored);
  EXPECT_EQ(std::string(stored), comment);
  EXPECT_EQ(GetChangedState(second), 1);
  EXPECT_EQ(GetChangedState(first), 0);
  // Cancel keeps the comment.
  script().TypeText(kInfoField, "other").PressItem(2);
  EXPECT_EQ(RunInfoDialog(palette_, ref), 0);
  suite().GetSequenceInfo(ref.sequence, int32_t(kInfoBuffer), stored);
  EXPECT_EQ(std::string(stored), comment);
}

TEST_F(CommandsTest, ARightClickOnASequenceRowOffersInfoForItsSequence) {
  const auto [first, second] = TwoSavedSets();
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  SetExpandState(palette_, ItemPath{1, 1, 0, 0, 0}, kNodeOpen);
  SetExpandState(palette_, ItemPath{2, 0, 0, 0, 0}, kNodeOpen);
  ASSERT_EQ(RebuildRows(palette_), 0);
  ASSERT_EQ(RowLabels(), (std::vector<std::string>{"1:1.0.0", "2:1.1.0", "3:1.1.1", "1:2.0.0", "2:2.1.0"}));
  const std::vector<host::ShownPopup>& popups = host_.host().ui().shownPopups();
  auto rightClick = [&](int32_t row) {
    ListContextClickRecord click{row, Point16{40, 60}};
    return SequencesPaletteProc(palette_, kListItem, TM_DIALOG_LIST_CONTEXT_CLICK, &click);
  };
  // Set and step rows, and places without a row, show nothing.
  for (int32_t row : {0, 1, 3, 4, 6}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(rightClick(row), 1);
    EXPECT_TRUE(popups.empty());
  }
  // The palette opened with the first set selected; Info from B's sequence
  // row marks B, which holds the edited sequence, not the selected A.
  script().ChoosePopupItem("Info").TypeText(kInfoField, "From the row").PressItem(1);
  EXPECT_EQ(rightClick(5), 1);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].lines, (std::vector<host::ShownPopup::Line>{{"Info", 0, true, false}}));
  EXPECT_EQ(popups[0].at.h, 60);
  EXPECT_EQ(popups[0].at.v, 40);
  char stored[kInfoBuffer] = {};
  suite().GetSequenceInfo(suite().GetSequenceAt(second, 1), int32_t(kInfoBuffer), stored);
  EXPECT_EQ(std::string(stored), "From the row");
  EXPECT_EQ(GetChangedState(second), 1);
  EXPECT_EQ(GetChangedState(first), 0);
  // Nothing selected and the menu dismissed: no dialog, nothing marked.
  ClearSelection(palette_);
  const size_t dialogs = host_.host().ui().shownDialogs().size();
  EXPECT_EQ(rightClick(2), 1);
  EXPECT_EQ(popups.size(), 2u);
  EXPECT_EQ(host_.host().ui().shownDialogs().size(), dialogs);
  EXPECT_EQ(GetChangedState(first), 0);
}

TEST_F(CommandsTest, DeleteRemovesTheSelectionInEitherOrderAndStopsRecordingIntoIt) {
  Set set = MakeSet("A", 3, 1);
  Sequence kept = suite().GetSequenceAt(set, 2);
  ASSERT_NE(Open(), nullptr);
  Select({ItemPath{1, 3, 0, 0, 0}, ItemPath{1, 1, 0, 0, 0}});
  EXPECT_EQ(DeleteSelection(palette_), 0);
  ASSERT_EQ(suite().CountSequences(set), 1);
  EXPECT_EQ(suite().GetSequenceAt(set, 1), kept);
  // Recording into the sequence: deleting it stops recording first.
  Select({ItemPath{1, 1, 0, 0, 0}});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  ASSERT_EQ(suite().IsRecording(), 1);
  script().AnswerAlert({1});
  EXPECT_EQ(DeleteSelectionCommand(palette_), 0);
  EXPECT_EQ(suite().IsRecording(), 0);
  EXPECT_EQ(suite().CountSequences(set), 0);
  // Nothing selected: -1 and no question.
  const size_t asked = alerts().size();
  EXPECT_EQ(DeleteSelectionCommand(palette_), kNotFound);
  EXPECT_EQ(alerts().size(), asked);
  // Clear All on an empty list asks nothing either.
  ASSERT_EQ(ClearAllCommand(palette_), 0);
  script().AnswerAlert({1});
  ASSERT_EQ(ClearAllCommand(palette_), 0);
  EXPECT_EQ(suite().CountSets(), 0);
  EXPECT_EQ(RowCount(palette_), 0u);
  EXPECT_EQ(ClearAllCommand(palette_), 0);
  EXPECT_EQ(alerts().size(), asked + 1);
}

TEST_F(CommandsTest, DuplicateCopiesToTheEndOfTheParentAndSelectsOnlyTheCopies) {
  Set set = MakeSet("A", 1, 5);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  AddRegistryEntry(set, "/a.LMA");
  ASSERT_NE(Open(), nullptr);
  Select({ItemPath{1, 1, 2, 0, 0}, ItemPath{1, 1, 4, 0, 0}});
  ASSERT_EQ(DuplicateCommand(palette_), 0);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, 2, 3, 4, 5, 2, 4}));
  ASSERT_EQ(CountSelected(palette_), 2u);
  ItemPath first{}, second{};
  GetSelectedPath(palette_, 0, &first);
  GetSelectedPath(palette_, 1, &second);
  EXPECT_EQ(first.step, 6u);
  EXPECT_EQ(second.step, 7u);
  EXPECT_EQ(GetChangedState(set), 1);
  // A stale selection changes nothing.
  Select({ItemPath{1, 1, 9, 0, 0}});
  EXPECT_EQ(DuplicateCommand(palette_), kNotFound);
  EXPECT_EQ(suite().CountSteps(sequence), 7);
}

TEST_F(CommandsTest, ADuplicatedSetShowsTheRowsItsSourceHadOpen) {
  MakeSet("A", 3, 2);
  ASSERT_NE(Open(), nullptr);
  // The set and its second sequence open, its first and third closed.
  ASSERT_EQ(SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen), 0);
  ASSERT_EQ(SetExpandState(palette_, ItemPath{1, 2, 0, 0, 0}, kNodeOpen), 0);
  RowsChanged(palette_);
  const std::vector<std::string> source = RowLabels();
  Select({ItemPath{1, 0, 0, 0, 0}});
  ASSERT_EQ(DuplicateCommand(palette_), 0);
  // The copy, set 2, lists the same rows under itself.
  std::vector<std::string> wanted = source;
  for (std::string label : source) wanted.push_back(label.replace(label.find(':') + 1, 1, "2"));
  EXPECT_EQ(RowLabels(), wanted);
  EXPECT_EQ(GetNodeState(*State().outline, ItemPath{2, 1, 0, 0, 0}), kNodeClosed);
  EXPECT_EQ(GetNodeState(*State().outline, ItemPath{2, 2, 0, 0, 0}), kNodeOpen);
}

TEST_F(CommandsTest, ColumnClicksSwitchEveryStepUnderTheRow) {
  Set set = MakeSet("A", 1, 0);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  for (int32_t mode : {kStepDialogShown, kStepDialogHidden, kStepDialogNone})
    suite().InsertStep(sequence, uint32_t(suite().CountSteps(sequence) + 1), MakeStep(7, mode));
  suite().SetStepEnabled(suite().GetStepAt(sequence, 2), 0);
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  RebuildRows(palette_);
  auto sequenceRow = [&] {
    SequenceRow row{};
    EXPECT_EQ(GetRow(palette_, 2, &row), 0);
    return row;
  };
  // Partly switched off: all off, then all on.
  EXPECT_EQ(sequenceRow().enableState, kStateMixed);
  ASSERT_EQ(ToggleEnabledState(palette_, sequenceRow()), 0);
  EXPECT_EQ(sequenceRow().enableState, kStateAllOff);
  ASSERT_EQ(ToggleEnabledState(palette_, sequenceRow()), 0);
  EXPECT_EQ(sequenceRow().enableState, kStateAllOn);
  // Dialogs partly shown: all hidden; a step without one keeps mode 4.
  EXPECT_EQ(sequenceRow().dialogState, kStateMixed);
  ASSERT_EQ(ToggleDialogState(palette_, sequenceRow()), 0);
  EXPECT_EQ(suite().GetStepDialogMode(suite().GetStepAt(sequence, 1)), kStepDialogHidden);
  EXPECT_EQ(suite().GetStepDialogMode(suite().GetStepAt(sequence, 3)), kStepDialogNone);
  ASSERT_EQ(ToggleDialogState(palette_, sequenceRow()), 0);
  EXPECT_EQ(suite().GetStepDialogMode(suite().GetStepAt(sequence, 2)), kStepDialogShown);
  EXPECT_EQ(suite().GetStepDialogMode(suite().GetStepAt(sequence, 3)), kStepDialogNone);
}

TEST_F(CommandsTest, InsertStopRecordsAtTheSelectionAndLeavesRecordingOff) {
  Set set = MakeSet("A", 1, 3);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  ASSERT_NE(Open(), nullptr);
  // Cancelled: nothing changes.
  Select({ItemPath{1, 1, 1, 0, 0}});
  script().TypeText(kStopMessageField, "Look").PressItem(2);
  EXPECT_EQ(InsertStopCommand(palette_), 0);
  EXPECT_EQ(suite().CountSteps(sequence), 3);
  EXPECT_EQ(suite().IsRecording(), 0);
  // While recording elsewhere, the Stop goes after the selected step.
  Select({ItemPath{1, 1, 3, 0, 0}});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  Select({ItemPath{1, 1, 1, 0, 0}});
  const std::string message(111, 'm');
  script().TypeText(kStopMessageField, message).PressItem(kStopContinueBox).PressItem(1);
  EXPECT_EQ(InsertStopCommand(palette_), 0);
  EXPECT_EQ(suite().IsRecording(), 0);
  EXPECT_EQ(StepIds(suite(), sequence), (Ids{1, kStopActionId, 2, 3}));
  StopStepSettings read{};
  ASSERT_EQ(ReadStopDescriptor(suite().GetStepDescriptor(suite().GetStepAt(sequence, 2)), &read), 0);
  EXPECT_EQ(std::string(read.text), message);
  EXPECT_EQ(read.withContinue, 0);
  // Edited again: the dialog opens with its values and Ok replaces them.
  script().TypeText(kStopMessageField, "Again").PressItem(kStopContinueBox).PressItem(1);
  EXPECT_EQ(EditStopStep(palette_, suite().GetStepAt(sequence, 2)), 0);
  EXPECT_EQ(LastDialog().OpenedItem(kStopMessageField)->text, message);
  EXPECT_EQ(LastDialog().OpenedItem(kStopContinueBox)->value, 0.0);
  ASSERT_EQ(ReadStopDescriptor(suite().GetStepDescriptor(suite().GetStepAt(sequence, 2)), &read), 0);
  EXPECT_EQ(std::string(read.text), "Again");
  EXPECT_EQ(read.withContinue, 1);
}

TEST_F(CommandsTest, ADamagedStopOpensWithThePresetsAndChangesNothingOnCancel) {
  Set set = MakeSet("A", 1, 0);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  Step stop = MakeStep(kStopActionId);
  ActionService& a = *Services().action;
  ActionWriter* writer = a.NewWriter();
  a.PutInteger(writer, kStopMarkerKey, 7);
  ActionDescriptor* damaged = nullptr;
  ASSERT_EQ(a.CloseWriter(0, writer, &damaged), 0);
  suite().SetStepDescriptor(stop, damaged);
  suite().InsertStep(sequence, 1, stop);
  ASSERT_NE(Open(), nullptr);
  script().PressItem(2);
  EXPECT_EQ(EditStopStep(palette_, stop), 0);
  EXPECT_EQ(LastDialog().OpenedItem(kStopMessageField)->text, "");
  EXPECT_EQ(LastDialog().OpenedItem(kStopContinueBox)->value, 1.0);
  EXPECT_EQ(suite().GetStepDescriptor(stop), damaged);
}

TEST_F(CommandsTest, SetNamesAreCutAtTheirFieldAndTheSequenceDialogListsTheSets) {
  ASSERT_NE(Open(), nullptr);
  // A pasted longer name is cut at 31 characters.
  script().TypeText(kNameField, std::string(40, 'n')).PressItem(1);
  ASSERT_EQ(NewSetCommand(palette_), 0);
  char name[256] = {};
  suite().GetSetName(suite().GetSetAt(1), 255, name);
  EXPECT_EQ(std::string(name), std::string(31, 'n'));
  // With no set selected New Sequence asks for a set first; its pop-up lists the sets.
  MakeSet("Second", 0, 0);
  Select({ItemPath{2, 0, 0, 0, 0}});
  script().TypeText(kNameField, "a/b:c").PressItem(1);
  ASSERT_EQ(NewSequenceCommand(palette_), 0);
  EXPECT_EQ(LastDialog().OpenedItem(kSetPopup)->value, 2.0);
  EXPECT_TRUE(LastDialog().OpenedItem(kSetPopup)->enabled);
  char sequence[256] = {};
  suite().GetSequenceName(suite().GetSequenceAt(suite().GetSetAt(2), 1), 255, sequence);
  EXPECT_EQ(std::string(sequence), "a/b:c");
  // While recording the pop-up is greyed and the set stays.
  suite().StartRecording();
  script().PressItem(1);
  ASSERT_EQ(NewSequenceCommand(palette_), 0);
  EXPECT_FALSE(LastDialog().OpenedItem(kSetPopup)->enabled);
  EXPECT_EQ(suite().CountSequences(suite().GetSetAt(2)), 2);
  suite().StopRecording();
}

// Each sequence of the set told by its first step's action id.
Ids SequenceMarks(ActionManagerSuite& suite, Set set) {
  Ids marks;
  for (int32_t k = 1; k <= suite.CountSequences(set); ++k) {
    Sequence sequence = suite.GetSequenceAt(set, uint32_t(k));
    marks.push_back(suite.GetStepActionId(suite.GetStepAt(sequence, 1)));
  }
  return marks;
}

TEST_F(CommandsTest, DroppedRowsGoAboveOrBelowTheTargetAndMoveOrCopy) {
  Set set = MakeSet("A", 0, 0);
  for (uint32_t k = 1; k <= 5; ++k) {
    Sequence sequence = nullptr;
    ASSERT_EQ(CreateSequenceAt(set, k, &sequence), 0);
    for (uint32_t id : {k * 10, k * 10 + 1, k * 10 + 2})
      suite().InsertStep(sequence, uint32_t(suite().CountSteps(sequence) + 1), MakeStep(id));
  }
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  RebuildRows(palette_);
  // Drops by path: the target row's record with the pointer in its upper or lower half.
  auto drop = [&](std::initializer_list<ItemPath> dragged, const ItemPath& target, bool above) {
    Select(dragged);
    uint32_t number = 0;
    EXPECT_EQ(FindRowOfPath(palette_, target, &number), 0);
    ListRowRecord record{};
    record.row = int32_t(number);
    procs().GetListRowRect(palette_, kListItem, record.row, &record.rect);
    record.point =
        Point16{int16_t(above ? record.rect.top + 2 : record.rect.bottom - 2), int16_t(record.rect.left + 60)};
    return DropRows(palette_, record);
  };
  // Sequence 5 onto the upper half of the third goes third; sequence 1 onto
  // the lower half of the third goes after it, which is now second.
  EXPECT_EQ(drop({ItemPath{1, 5, 0, 0, 0}}, ItemPath{1, 3, 0, 0, 0}, true), 0);
  EXPECT_EQ(SequenceMarks(suite(), set), (Ids{10, 20, 50, 30, 40}));
  EXPECT_EQ(drop({ItemPath{1, 1, 0, 0, 0}}, ItemPath{1, 4, 0, 0, 0}, false), 0);
  EXPECT_EQ(SequenceMarks(suite(), set), (Ids{20, 50, 30, 10, 40}));
  ItemPath selected{};
  GetSelectedPath(palette_, 0, &selected);
  EXPECT_EQ(selected.sequence, 4u);
  // Step 1 onto the lower half of step 3 of its sequence becomes step 3.
  Sequence first = suite().GetSequenceAt(set, 1);
  SetExpandState(palette_, ItemPath{1, 1, 0, 0, 0}, kNodeOpen);
  RebuildRows(palette_);
  EXPECT_EQ(drop({ItemPath{1, 1, 1, 0, 0}}, ItemPath{1, 1, 3, 0, 0}, false), 0);
  EXPECT_EQ(StepIds(suite(), first), (Ids{21, 22, 20}));
  // Two steps copied onto a sequence row land at 1 and 2 and are the selection.
  host_.host().ui().SetModifiers(kModifierControl);
  EXPECT_EQ(drop({ItemPath{1, 1, 1, 0, 0}, ItemPath{1, 1, 3, 0, 0}}, ItemPath{1, 2, 0, 0, 0}, false), 0);
  host_.host().ui().SetModifiers(0);
  EXPECT_EQ(StepIds(suite(), suite().GetSequenceAt(set, 2)), (Ids{21, 20, 50, 51, 52}));
  EXPECT_EQ(StepIds(suite(), first), (Ids{21, 22, 20}));
  ASSERT_EQ(CountSelected(palette_), 2u);
  GetSelectedPath(palette_, 1, &selected);
  EXPECT_EQ(selected.sequence, 2u);
  EXPECT_EQ(selected.step, 2u);
  // A set onto a sequence row is refused and changes nothing.
  EXPECT_EQ(drop({ItemPath{1, 0, 0, 0, 0}}, ItemPath{1, 2, 0, 0, 0}, true), kNotFound);
  EXPECT_EQ(SequenceMarks(suite(), set), (Ids{21, 21, 30, 10, 40}));
  EXPECT_EQ(suite().CountSets(), 1);
}

TEST_F(CommandsTest, TrashTurnsHotOnlyWhileRowsAreDragged) {
  ASSERT_NE(Open(), nullptr);
  DialogMouseRecord record{};
  int32_t bitmap = 0;
  EXPECT_EQ(ButtonPointerEvent(palette_, kTrashButton, TM_DIALOG_MOUSE_ENTER, record), 1);
  EXPECT_EQ(GetButtonState(palette_, kTrashButton, &bitmap), kButtonNormal);
  ButtonPointerEvent(palette_, kPlayButton, TM_DIALOG_MOUSE_ENTER, record);
  EXPECT_EQ(GetButtonState(palette_, kPlayButton, &bitmap), kButtonHot);
  RowDragActive() = 1;
  ButtonPointerEvent(palette_, kTrashButton, TM_DIALOG_MOUSE_ENTER, record);
  RowDragActive() = 0;
  EXPECT_EQ(GetButtonState(palette_, kTrashButton, &bitmap), kButtonHot);
  ButtonPointerEvent(palette_, kTrashButton, TM_DIALOG_MOUSE_LEAVE, record);
  EXPECT_EQ(GetButtonState(palette_, kTrashButton, &bitmap), kButtonNormal);
  // The list and the pictures over its columns are no buttons.
  EXPECT_EQ(ButtonPointerEvent(palette_, kListItem, TM_DIALOG_MOUSE_ENTER, record), 0);
  EXPECT_EQ(ButtonPointerEvent(palette_, kPlayOptionsItem, TM_DIALOG_MOUSE_DOWN, record), 0);
}

int32_t RefuseName(ActionSet, const char*) { return -108; }

TEST_F(CommandsTest, ASetWhoseNamingFailsIsNotLeftBehind) {
  MakeSet("A", 0, 0);
  ASSERT_NE(Open(), nullptr);
  ActionManagerSuite refusing = suite();
  refusing.SetSetName = &RefuseName;
  SetSuite(&refusing);
  script().PressItem(1);
  EXPECT_EQ(NewSetCommand(palette_), -108);
  SetSuite(suite_);
  EXPECT_EQ(suite().CountSets(), 1);
  EXPECT_EQ(RowCount(palette_), 1u);
}

// The host's recording while a step plays, as PlayStep sees it.
std::vector<int32_t> gRecordingSeen;
int32_t PlayStepNotingRecording(ActionStep) {
  gRecordingSeen.push_back(Services().action->IsRecording());
  return 0;
}

TEST_F(CommandsTest, NothingIsRecordedWhileASequencePlays) {
  MakeSet("A", 1, 2);
  Set target = MakeSet("B", 1, 0);
  ASSERT_NE(Open(), nullptr);
  Select({ItemPath{2, 1, 0, 0, 0}});
  ASSERT_EQ(StartRecordingCommand(palette_), 0);
  ActionManagerSuite noting = suite();
  noting.PlayStep = &PlayStepNotingRecording;
  SetSuite(&noting);
  gRecordingSeen.clear();
  Select({ItemPath{1, 1, 0, 0, 0}});
  EXPECT_EQ(PlaySelection(palette_), 0);
  SetSuite(suite_);
  EXPECT_EQ(gRecordingSeen, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(Services().action->IsRecording(), 1);
  EXPECT_EQ(suite().CountSteps(suite().GetSequenceAt(target, 1)), 0);
  StopRecordingCommand(palette_);
}

}  // namespace
}  // namespace lm::sequencer
