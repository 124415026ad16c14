// Drawn lists: rows the module draws, drawn again only where something
// changed; the user scrolling, clicking and opening rows; the list calls.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_probe_messages.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "platform/windows_types.h"
#include "sdk/procs/list_highlight_events.h"
#include "sdk/procs/ui_types.h"

namespace {

constexpr int32_t kList = dialogprobe::kList;

class UiListTest : public ::testing::Test {
 protected:
  UiListTest() {
    fixture_.Start({"dialogprobe"});
    probe_ = fixture_.tools().Find(dialogprobe::kCode);
  }
  lm::host::Ui& ui() { return fixture_.host().ui(); }
  dialogprobe::EventLog TakeEvents() {
    dialogprobe::EventLog log;
    fixture_.Send(probe_, dialogprobe::kTakeEvents, &log);
    return log;
  }

  lm::testing::ModuleHost fixture_;
  int16_t probe_ = -1;
};

TEST_F(UiListTest, RowsAreDrawnWhereTheyChangedAndClicksReachTheRowProcedure) {
  // Four 20-unit rows fit the 80-unit list; row 5 needs a scroll.
  ui().script().ClickRow(kList, 2).ClickRow(kList, 5).OpenRow(kList, 5).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  const dialogprobe::EventLog log = TakeEvents();
  EXPECT_EQ(log.items, (std::vector<int32_t>{
                           1, 2, 3, 4,  // first shown; the module's own mark on row 3 joins it
                           2,           // the click selected row 2 and only it changed
                           2, 3, 4, 5,  // scrolled by one row for row 5: every row moved
                       }));
  // Each press is told, also the one on the row already selected, and so is
  // each release after a press.
  using lm::TM_DIALOG_LIST_DOUBLE_CLICK, lm::TM_DIALOG_LIST_MOUSE_UP, lm::TM_DIALOG_LIST_SELECT;
  EXPECT_EQ(log.codes, (std::vector<uint32_t>{TM_DIALOG_LIST_SELECT, TM_DIALOG_LIST_MOUSE_UP, TM_DIALOG_LIST_SELECT,
                                              TM_DIALOG_LIST_MOUSE_UP, TM_DIALOG_LIST_SELECT, TM_DIALOG_LIST_MOUSE_UP,
                                              TM_DIALOG_LIST_DOUBLE_CLICK}));
  EXPECT_EQ(log.changedValues, (std::vector<double>{2, 2, 5, 5, 5, 5, 5}));
  // What the module drew is on the list's window: row 5 selected, red.
  const uint32_t red = platform::RGB(255, 0, 0);
  const uint32_t blue = platform::RGB(0, 0, 255);
  EXPECT_EQ(log.pixels, (std::vector<uint32_t>{blue, blue, blue, red}));
  // The double click dropped row 6; row 5 and the selection stay.
  ASSERT_EQ(ui().shownDialogs().size(), 1u);
  for (const lm::host::ItemSnapshot& item : ui().shownDialogs()[0].closed) {
    if (item.id == kList) {
      EXPECT_EQ(item.value, 5.0);
    }
  }
  EXPECT_TRUE(ui().missingTemplates().empty());
}

TEST_F(UiListTest, ARowEventCarriesTheKeysHeldAndThePointPressed) {
  // Row 3 pressed 7 pixels into the row with Shift, row 1 with Control,
  // row 2 in its middle with nothing held.
  lm::host::UserAction shift(lm::host::UserAction::Kind::kClickRow, kList);
  shift.value = 3;
  shift.rowX = 7;
  shift.modifiers = lm::kModifierShift;
  lm::host::UserAction control = shift;
  control.value = 1;
  control.modifiers = lm::kModifierControl;
  lm::host::UserAction plain(lm::host::UserAction::Kind::kClickRow, kList);
  plain.value = 2;
  ui().script().Queue(shift).Queue(control).Queue(plain).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  const dialogprobe::EventLog log = TakeEvents();
  ASSERT_EQ(log.codes.size(), 6u);
  EXPECT_EQ(log.changedValues, (std::vector<double>{3, 3, 1, 1, 2, 2}));
  EXPECT_EQ(log.rowModifiers, (std::vector<int32_t>{lm::kListClickRange, lm::kListClickRange, lm::kListClickToggle,
                                                    lm::kListClickToggle, 0, 0}));
  // The list's left edge lies at 10 in the dialog; its rows leave room for
  // the 10-pixel scroll bar, so a row's middle is 75 pixels in.
  EXPECT_EQ(log.rowPointsH, (std::vector<int32_t>{17, 17, 17, 17, 85, 85}));
}

TEST_F(UiListTest, AHeldPressMovesTheHighlightAndTheReleaseChoosesTheRowItEndsOn) {
  // Row 2 pressed, the pointer over row 3, off the list, over row 4 and let
  // go there: row 4 is chosen. Then row 1 pressed, moved to row 2 and let go
  // off the list: the highlight goes back to row 1 and nothing is chosen.
  // A press let go where it was pressed is a click as before.
  using Kind = lm::host::UserAction::Kind;
  lm::host::UserAction chosen(Kind::kClickCell, kList);
  chosen.value = 2;
  chosen.through = {3, 0, 4};
  lm::host::UserAction off(Kind::kClickCell, kList);
  off.value = 1;
  off.through = {2, 0};
  lm::host::UserAction back(Kind::kClickCell, kList);
  back.value = 3;
  back.through = {3};
  ui().script().Queue(chosen).Queue(off).Queue(back).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  const dialogprobe::EventLog log = TakeEvents();
  using lm::TM_DIALOG_LIST_HILITE_ROW, lm::TM_DIALOG_LIST_UNHILITE_ROW, lm::TM_DIALOG_LIST_ROW_CHOSEN;
  using lm::TM_DIALOG_LIST_MOUSE_UP, lm::TM_DIALOG_LIST_SELECT;
  EXPECT_EQ(log.codes,
            (std::vector<uint32_t>{TM_DIALOG_LIST_SELECT, TM_DIALOG_LIST_UNHILITE_ROW, TM_DIALOG_LIST_HILITE_ROW,
                                   TM_DIALOG_LIST_UNHILITE_ROW, TM_DIALOG_LIST_HILITE_ROW, TM_DIALOG_LIST_ROW_CHOSEN,
                                   TM_DIALOG_LIST_MOUSE_UP,  // row 4 chosen
                                   TM_DIALOG_LIST_SELECT, TM_DIALOG_LIST_UNHILITE_ROW, TM_DIALOG_LIST_HILITE_ROW,
                                   TM_DIALOG_LIST_UNHILITE_ROW, TM_DIALOG_LIST_HILITE_ROW,
                                   TM_DIALOG_LIST_MOUSE_UP,  // let go off the list
                                   TM_DIALOG_LIST_SELECT, TM_DIALOG_LIST_MOUSE_UP}));
  EXPECT_EQ(log.changedValues, (std::vector<double>{2, 2, 3, 3, 4, 4, 4, 1, 1, 2, 2, 1, 1, 3, 3}));
  EXPECT_TRUE(ui().missingTemplates().empty());
}

TEST_F(UiListTest, APopUpItemsMenuIsReadiedBeforeItOpens) {
  // "Third" is chosen; "Second", disabled as the menu opened, cannot be.
  lm::host::UserAction third(lm::host::UserAction::Kind::kOpenItemMenu, dialogprobe::kListMenu);
  third.text = "Third";
  lm::host::UserAction second = third;
  second.text = "Second";
  ui().script().Queue(third).Queue(second).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  const dialogprobe::EventLog log = TakeEvents();
  EXPECT_EQ(log.codes, (std::vector<uint32_t>{lm::TM_DIALOG_POPUP_OPENING, lm::TM_DIALOG_POPUP_COMMAND,
                                              lm::TM_DIALOG_POPUP_OPENING}));
  EXPECT_EQ(log.changedValues, (std::vector<double>{3}));
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"enabled entry \"Second\" of the menu of item 402"}));
}

TEST_F(UiListTest, ARightClickOnARowShowsTheModulesMenuAndLeavesTheSelection) {
  // Row 2 right-clicked with "Rename" chosen, row 3 with the menu dismissed,
  // row 1 (no menu) asked for one; then the selection is read at OK.
  lm::host::UserAction rename(lm::host::UserAction::Kind::kClickRow, kList);
  rename.value = 2;
  rename.rowX = 7;
  rename.button = 1;
  rename.text = "Rename";
  lm::host::UserAction dismissed = rename;
  dismissed.value = 3;
  dismissed.text = "";
  lm::host::UserAction none = rename;
  none.value = 1;
  ui().script().Queue(rename).Queue(dismissed).Queue(none).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  const dialogprobe::EventLog log = TakeEvents();
  EXPECT_EQ(log.codes, std::vector<uint32_t>(3, lm::TM_DIALOG_LIST_CONTEXT_CLICK));
  EXPECT_EQ(log.changedValues, (std::vector<double>{2, dialogprobe::kRenameCommand, 3, 0, 1}));
  // The point is on the screen (the dialog shows at its origin): the list's
  // left edge at 10 and the 7 pixels into the row.
  ASSERT_EQ(log.rowPointsH.size(), 3u);
  EXPECT_EQ(log.rowPointsH[0], 17);
  EXPECT_EQ(log.rowPointsH[1], log.rowPointsH[0]);
  ASSERT_EQ(ui().shownPopups().size(), 2u);
  EXPECT_EQ(ui().shownPopups()[0].chosen, "Rename");
  EXPECT_EQ(ui().shownPopups()[0].at.h, log.rowPointsH[0]);
  EXPECT_EQ(ui().shownPopups()[1].chosen, "");
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"no pop-up menu from row 1 of item 401"}));
  // No right click selected a row.
  for (const lm::host::ItemSnapshot& item : ui().shownDialogs()[0].closed) {
    if (item.id == kList) {
      EXPECT_EQ(item.value, 0.0);
    }
  }
}

TEST_F(UiListTest, TheUserCannotReachRowsThatAreNotThere) {
  ui().script().ClickRow(kList, 7).ClickRow(kList, 0).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  EXPECT_TRUE(TakeEvents().codes.empty());
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"row 7 of item 401", "row 0 of item 401"}));
}

}  // namespace
