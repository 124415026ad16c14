// The palette's outline and rows: a set's content made at its first
// opening, a build that failed half-way made again, a walk that fails
// leaving no stale rows, button mode, the hit tests, the click gesture and
// the tips over rows.
#include <algorithm>
#include <cstring>

#include "../outline.h"
#include "../outline_state.h"
#include "../palette_events.h"
#include "../step_description.h"
#include "../structure.h"
#include "palette_fixture.h"

namespace lm::sequencer {
namespace {

using Labels = std::vector<std::string>;

TEST_F(PaletteTest, ASetIsOneNodeUntilItsFirstOpening) {
  MakeSet("A", 2, 3);
  MakeSet("B", 1, 0);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(RowLabels(), (Labels{"1:1.0.0", "1:2.0.0"}));
  EXPECT_EQ(procs().GetListRowCount(palette_, kListItem), 2);
  // The first set is selected when the palette opens.
  EXPECT_EQ(CountSelected(palette_), 1u);
  OutlineNode* set = nullptr;
  FindNode(*State().outline, ItemPath{1, 0, 0, 0, 0}, &set);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Children()->Count(), 0u);

  ASSERT_EQ(SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen), 0);
  ASSERT_EQ(RebuildRows(palette_), 0);
  EXPECT_EQ(RowLabels(), (Labels{"1:1.0.0", "2:1.1.0", "2:1.2.0", "1:2.0.0"}));
  ASSERT_EQ(SetExpandState(palette_, ItemPath{1, 2, 0, 0, 0}, kNodeOpen), 0);
  ASSERT_EQ(RebuildRows(palette_), 0);
  EXPECT_EQ(RowLabels(), (Labels{"1:1.0.0", "2:1.1.0", "2:1.2.0", "3:1.2.1", "3:1.2.2", "3:1.2.3", "1:2.0.0"}));
  SequenceRow row{};
  ASSERT_EQ(GetRow(palette_, 6, &row), 0);
  EXPECT_EQ(row.isLast, 1u);
  // The first set has a set after it, the second sequence is the last one.
  EXPECT_EQ(row.lineFlags[0], kLineSiblingsFollow);
  EXPECT_EQ(row.lineFlags[1], kLineLastChild);
  EXPECT_EQ(row.lineFlags[2], 0u);
  // A step without parameters shows no box.
  EXPECT_EQ(row.expandState, kNodeEmpty);
  EXPECT_EQ(GetRow(palette_, 8, &row), -1);
  EXPECT_EQ(GetRow(palette_, 0, &row), -1);

  // Button mode: one row per sequence and nothing else.
  State().viewMode = kViewButtons;
  ASSERT_EQ(RebuildRows(palette_), 0);
  EXPECT_EQ(RowLabels(), (Labels{"2:1.1.0", "2:1.2.0", "2:2.1.0"}));
}

// A suite whose GetStepAt answers nothing while failures are left.
ActionManagerSuite gBuildingSuite;
int gStepFailures = 0;
ActionStep StepAtFailing(ActionSequence sequence, uint32_t position) {
  if (gStepFailures > 0) {
    --gStepFailures;
    return nullptr;
  }
  return gBuildingSuite.GetStepAt(sequence, position);
}

TEST_F(PaletteTest, ASetWhoseBuildFailedIsBuiltAgainAtItsNextOpening) {
  MakeSet("A", 2, 2);
  ASSERT_NE(Open(), nullptr);
  gBuildingSuite = suite();
  ActionManagerSuite failing = suite();
  failing.GetStepAt = &StepAtFailing;
  SetSuite(&failing);
  gStepFailures = 1;
  EXPECT_NE(SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen), 0);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeClosed);
  EXPECT_EQ(SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen), 0);
  uint32_t sequences = 0, steps = 0;
  CountChildren(*State().outline, ItemPath{1, 0, 0, 0, 0}, &sequences);
  CountChildren(*State().outline, ItemPath{1, 2, 0, 0, 0}, &steps);
  EXPECT_EQ(sequences, 2u);
  EXPECT_EQ(steps, 2u);
  SetSuite(suite_);
}

TEST_F(PaletteTest, AWalkThatFailsLeavesOnlyTheRowsItWrote) {
  Set set = MakeSet("A", 1, 0);
  MakeSet("B", 0, 0);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  Step step = MakeStep(7);
  ActionService& a = *Services().action;
  ActionWriter* writer = a.NewWriter();
  a.PutText(writer, 1001, "first");
  a.PutText(writer, 1002, "second");
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(a.CloseWriter(0, writer, &descriptor), 0);
  suite().SetStepDescriptor(step, descriptor);
  suite().InsertStep(sequence, 1, step);
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  SetExpandState(palette_, ItemPath{1, 1, 0, 0, 0}, kNodeOpen);
  SetExpandState(palette_, ItemPath{1, 1, 1, 0, 0}, kNodeOpen);
  ASSERT_EQ(RebuildRows(palette_), 0);
  ASSERT_EQ(RowCount(palette_), 6u);
  SequenceRow row{};
  GetRow(palette_, 5, &row);
  EXPECT_STREQ(row.name, "1002: second");
  // Parameter rows have nothing to show in the dialog and enable columns.
  EXPECT_EQ(row.dialogState, kStateNone);
  EXPECT_EQ(row.enableState, kStateNone);

  // The step loses its parameters behind the outline's back: its item rows
  // name nothing, so the rows stop at the step and neither those rows nor
  // set B's keep what they showed.
  ActionDescriptor* old = suite().GetStepDescriptor(step);
  writer = a.NewWriter();
  ASSERT_EQ(a.CloseWriter(0, writer, &descriptor), 0);
  suite().SetStepDescriptor(step, descriptor);
  a.DisposeDescriptor(old);
  ReleaseDescriptionCache();
  EXPECT_NE(RebuildRows(palette_), 0);
  EXPECT_EQ(RowCount(palette_), 3u);
  EXPECT_EQ(procs().GetListRowCount(palette_, kListItem), 3);
  EXPECT_EQ(GetRow(palette_, 4, &row), -1);
}

TEST_F(PaletteTest, AnEmptyModelHasNoRowsAndNoHits) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(RowCount(palette_), 0u);
  EXPECT_EQ(HitTestRowCells(palette_, 1, Point16{5, 5}), 0);
  ListRowDrawRecord draw{};
  draw.row = 1;
  EXPECT_EQ(SequencesPaletteProc(palette_, kListItem, TM_DIALOG_DRAW_LIST_ROW, &draw), 1);
}

TEST_F(PaletteTest, ADrawingPassFitsTheCellsToTheDialogsWidth) {
  MakeSet("A", 1, 0);
  ASSERT_NE(Open(), nullptr);
  Rect16 dialog{}, row{};
  procs().GetDialogItemRect(palette_, 0, &dialog);
  procs().GetListRowRect(palette_, kListItem, 1, &row);
  EXPECT_EQ(row.right - row.left, kCellWidth);
  DrawPassRecord pass{};
  SequencesPaletteProc(palette_, kListItem, TM_DIALOG_DRAW_BEGIN, &pass);
  procs().GetListRowRect(palette_, kListItem, 1, &row);
  EXPECT_EQ(row.right - row.left, dialog.right - dialog.left - 24);
}

TEST_F(PaletteTest, CellAndColumnBordersBelongToTheCellTestedFirst) {
  const Rect16 row{0, 0, 18, 205};
  struct Case {
    int16_t h;
    int32_t column;
  } cases[] = {{0, 1}, {165, 1}, {166, 2}, {185, 2}, {186, 3}, {205, 3}, {206, 0}};
  for (const Case& c : cases) EXPECT_EQ(HitTestRowColumns(row, Point16{9, c.h}), c.column) << c.h;
  ItemRef sequence{};
  sequence.set = reinterpret_cast<Set>(1);
  sequence.sequence = reinterpret_cast<Sequence>(1);
  Rect16 box{}, icon{}, text{};
  GetCellRect(1, row, &box, sequence);
  GetCellRect(2, row, &icon, sequence);
  GetCellRect(3, row, &text, sequence);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.right, icon.left);
  EXPECT_EQ(icon.right, text.left);
  EXPECT_EQ(text.right, 195);
}

TEST_F(PaletteTest, TheClickGestureSelectsAtMouseDownOrMouseUp) {
  struct Case {
    uint32_t modifiers;
    bool wasSelected, dragged;
    uint32_t down, up;
  } cases[] = {
      {0, false, false, kClickOnly, kClickNothing},
      {0, true, false, kClickNothing, kClickOnly},
      {0, true, true, kClickNothing, kClickNothing},
      {kToggleModifier, false, false, kClickAdd, kClickNothing},
      {kToggleModifier, true, false, kClickNothing, kClickRemove},
      {kToggleModifier, true, true, kClickNothing, kClickNothing},
      {kExtendModifier, false, false, kClickExtend, kClickNothing},
  };
  for (const Case& c : cases) {
    ClickGesture gesture;
    EXPECT_EQ(gesture.Feed(TM_DIALOG_LIST_SELECT, c.modifiers, c.wasSelected, false), c.down);
    EXPECT_EQ(gesture.Feed(TM_DIALOG_LIST_MOUSE_UP, 0, false, c.dragged), c.up);
    EXPECT_EQ(gesture.state, 1u);
  }
  ClickGesture idle;
  EXPECT_EQ(idle.Feed(TM_DIALOG_LIST_MOUSE_UP, 0, true, false), kClickNone);
}

TEST_F(PaletteTest, ClicksOnRowsSelectOneLevelOnly) {
  MakeSet("A", 2, 1);
  MakeSet("B", 1, 1);
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  SetExpandState(palette_, ItemPath{1, 1, 0, 0, 0}, kNodeOpen);
  RebuildRows(palette_);
  // Rows: A, seq 1, its step, seq 2, B.
  ASSERT_EQ(RowCount(palette_), 5u);
  Rect16 rect{};
  procs().GetListRowRect(palette_, kListItem, 4, &rect);
  // The text cell of a sequence row: after the box and the icon.
  auto click = [&](int32_t row, int32_t modifiers) {
    Rect16 r{};
    procs().GetListRowRect(palette_, kListItem, row, &r);
    ListRowRecord record{};
    record.row = row;
    record.rect = r;
    record.point = Point16{int16_t(r.top + 5), int16_t(r.left + 70)};
    record.modifiers = modifiers;
    SequencesPaletteProc(palette_, kListItem, TM_DIALOG_LIST_SELECT, &record);
    SequencesPaletteProc(palette_, kListItem, TM_DIALOG_LIST_MOUSE_UP, &record);
  };
  click(2, 0);
  EXPECT_EQ(SelectionLevel(palette_), LevelSequence);
  click(4, kListClickToggle);
  EXPECT_EQ(CountSelected(palette_), 2u);
  click(4, kListClickToggle);
  EXPECT_EQ(CountSelected(palette_), 1u);
  // Shift from the first sequence to the second set: the step and the sets
  // between are of other levels and stay out.
  click(5, kListClickRange);
  EXPECT_EQ(CountSelected(palette_), 2u);
  EXPECT_EQ(SelectionLevel(palette_), LevelSequence);
  // A press on a set's box opens it: its sequence row appears.
  ListRowRecord box{};
  box.row = 5;
  procs().GetListRowRect(palette_, kListItem, 5, &box.rect);
  box.point = Point16{int16_t(box.rect.top + 5), int16_t(box.rect.left + 10)};
  SequencesPaletteProc(palette_, kListItem, TM_DIALOG_LIST_SELECT, &box);
  SequencesPaletteProc(palette_, kListItem, TM_DIALOG_LIST_MOUSE_UP, &box);
  EXPECT_EQ(RowCount(palette_), 6u);
}

TEST_F(PaletteTest, TipsNameTheColumnsAndShowASequencesInfo) {
  Set set = MakeSet("A", 1, 1);
  suite().SetSequenceInfo(suite().GetSequenceAt(set, 1), "Makes shadows");
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  RebuildRows(palette_);
  auto tip = [&](int32_t row, int16_t fromRight, std::string* text) {
    Rect16 r{}, list{};
    procs().GetListRowRect(palette_, kListItem, row, &r);
    procs().GetDialogItemRect(palette_, kListItem, &list);
    // The tip's point is in the list's pixels.
    ListTipRecord record{};
    record.v = int16_t(r.top + 4 - list.top);
    record.h = int16_t(r.right - fromRight - list.left);
    if (SequencesPaletteProc(palette_, kListItem, TM_DIALOG_LIST_TIP, &record) == 0) return -1;
    *text = record.text;
    EXPECT_EQ(record.length, int16_t(text->size() + 1));
    procs().FreeMemBlock(record.text);
    return record.row;
  };
  std::string text;
  const int32_t enable = tip(1, 5, &text);
  EXPECT_EQ(text, "Enable/Disable Sequence Step");
  const int32_t dialog = tip(1, 20, &text);
  EXPECT_EQ(text, "Show/Hide user interface");
  EXPECT_EQ(dialog - enable, 10000);
  EXPECT_EQ(tip(2, 5, &text) - enable, 1);
  EXPECT_EQ(tip(2, 100, &text), 2);
  EXPECT_EQ(text, "Makes shadows");
  // A set row has no tip outside the two right columns.
  EXPECT_EQ(tip(1, 100, &text), -1);
  // List events for another item are not handled.
  ListRowRecord record{};
  record.row = 1;
  EXPECT_EQ(SequencesPaletteProc(palette_, kPlayButton, TM_DIALOG_LIST_MOUSE_UP, &record), 0);
}

TEST_F(PaletteTest, OpenRowsAreOpenAgainWhenThePaletteReopens) {
  MakeSet("A", 2, 2);
  MakeSet("B", 1, 1);
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  SetExpandState(palette_, ItemPath{1, 2, 0, 0, 0}, kNodeOpen);
  RebuildRows(palette_);
  const Labels open = RowLabels();
  ASSERT_EQ(open.size(), 6u);
  procs().ClosePalette(palette_);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(RowLabels(), open);
}

TEST_F(PaletteTest, ADamagedSavedOutlineLeavesEverySetClosed) {
  MakeSet("A", 2, 2);
  ASSERT_NE(Open(), nullptr);
  SetExpandState(palette_, ItemPath{1, 0, 0, 0, 0}, kNodeOpen);
  procs().ClosePalette(palette_);
  const PrefBlock block = procs().FindPrefBlock(kOwner, kOutlineBlockId, kAnyPrefBlockSize);
  ASSERT_NE(block, 0);
  const int32_t size = procs().GetPrefBlockSize(block);
  std::vector<uint32_t> words(size_t(size) / 4);
  std::memcpy(words.data(), procs().GetPrefBlockData(block), size_t(size));
  // The set's entry: words 3 (its kind) and 4 (its tag); word 2 the count.
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
    int32_t cut;  // bytes taken off the end
  } cases[] = {
      {"another list tag", 0, 0x12071998, 0}, {"a count past the block", 2, 4000, 0},
      {"an unknown node kind", 3, 99, 0},     {"a state out of range", 6, 7, 0},
      {"a block cut short", 0, words[0], 8},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = words;
    damaged[c.word] = c.value;
    const int32_t bytes = size - c.cut;
    // Each closing writes the block anew.
    const PrefBlock saved = procs().FindPrefBlock(kOwner, kOutlineBlockId, kAnyPrefBlockSize);
    ASSERT_NE(procs().SetPrefBlockSize(saved, bytes), 0);
    std::memcpy(procs().GetPrefBlockData(saved), damaged.data(), size_t(bytes));
    ::testing::internal::CaptureStderr();
    ASSERT_NE(Open(), nullptr) << c.what;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(RowLabels(), (Labels{"1:1.0.0"})) << c.what;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    ASSERT_NE(said.find("outline is damaged"), std::string::npos) << c.what;
    procs().ClosePalette(palette_);
  }
}

}  // namespace
}  // namespace lm::sequencer
