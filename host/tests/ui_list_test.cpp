// Drawn lists: rows the module draws, drawn again only where something
// changed; the user scrolling, clicking and opening rows; the list calls.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_probe_messages.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "platform/windows_types.h"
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
  EXPECT_EQ(log.codes, (std::vector<uint32_t>{lm::TM_DIALOG_LIST_SELECT, lm::TM_DIALOG_LIST_SELECT,
                                              lm::TM_DIALOG_LIST_DOUBLE_CLICK}));
  EXPECT_EQ(log.changedValues, (std::vector<double>{2, 5, 5}));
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

TEST_F(UiListTest, TheUserCannotReachRowsThatAreNotThere) {
  ui().script().ClickRow(kList, 7).ClickRow(kList, 0).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  EXPECT_TRUE(TakeEvents().codes.empty());
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"row 7 of item 401", "row 0 of item 401"}));
}

TEST_F(UiListTest, AClickAtAPointOfARowGivesThePressAndTheReleaseThere) {
  lm::host::UserAction click(lm::host::UserAction::Kind::kClickRowAt, kList);
  click.value = 5;
  click.point[0] = 7;
  click.point[1] = 3;
  click.modifiers = lm::kModifierControl;
  lm::host::UserAction past = click;
  past.value = 7;
  ui().script().Queue(click).Queue(past).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunList, nullptr), 1);
  const dialogprobe::EventLog log = TakeEvents();
  EXPECT_EQ(log.codes, (std::vector<uint32_t>{lm::TM_DIALOG_LIST_SELECT, lm::TM_DIALOG_LIST_MOUSE_UP}));
  ASSERT_EQ(log.rowClicks.size(), 2u);
  for (const std::vector<int32_t>& at : log.rowClicks) {
    // The row was scrolled into view; the point is in its cell, the modifier held.
    EXPECT_EQ(at[2], at[0] + 3);
    EXPECT_EQ(at[3], at[1] + 7);
    EXPECT_EQ(at[4], int32_t(lm::kModifierControl));
  }
  EXPECT_EQ(log.changedValues, (std::vector<double>{5}));
  EXPECT_EQ(ui().modifiers(), 0u);
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"row 7 of item 401"}));
}

}  // namespace
