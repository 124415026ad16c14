// The units dialog of CAD imports, answered by a scripted user.
#include <gtest/gtest.h>

#include "host/ui.h"
#include "host/ui_script.h"
#include "import_errors.h"
#include "import_ids.h"
#include "import_test_support.h"
#include "platform/keyboard.h"
#include "units_dialog.h"

namespace {

using namespace lm::import;

class UnitsDialogTest : public lm::import::testing::EngineTest {
 protected:
  lm::host::UserScript& user() { return host.ui().script(); }
  // The dialog's radio buttons as it closed: the ids that were on.
  std::vector<int32_t> RadiosOnAtClose() {
    std::vector<int32_t> on;
    const auto& shown = host.ui().shownDialogs();
    if (shown.empty()) return on;
    for (const auto& item : shown.back().closed)
      if (item.id >= kItemInches && item.id <= kItemAutoScale && item.value != 0) on.push_back(item.id);
    return on;
  }
  int32_t mode = -7;
  double millimetres = -7.0;
};

TEST_F(UnitsDialogTest, ConfirmedUntouchedItIsInches) {
  RunCadOptionsDialog(&mode, &millimetres);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(millimetres, 25.4);
  ASSERT_EQ(host.ui().shownDialogs().size(), 1u);
  EXPECT_EQ(host.ui().shownDialogs()[0].id, kCadOptionsDialog);
  EXPECT_EQ(host.ui().shownDialogs()[0].title, "DWG/DXF Options");
  EXPECT_EQ(RadiosOnAtClose(), std::vector<int32_t>{kItemInches});
}

TEST_F(UnitsDialogTest, EachUnitGivesItsMillimetresAndAutoScaleWritesNothing) {
  const struct {
    int32_t item;
    int32_t mode;
    double millimetres;
  } cases[] = {{kItemMeters, 1, 1000.0},
               {kItemCentimeters, 1, 10.0},
               {kItemMillimeters, 1, 1.0},
               {kItemInches, 1, 25.4},
               {kItemAutoScale, -7, -7.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    mode = -7;
    millimetres = -7.0;
    user().PressItem(c.item).PressItem(1);
    RunCadOptionsDialog(&mode, &millimetres);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(millimetres, c.millimetres);
    EXPECT_EQ(RadiosOnAtClose(), std::vector<int32_t>{c.item}) << "exactly the clicked button is on";
  }
}

TEST_F(UnitsDialogTest, TheControlKeyIsAskedOfTheKeyboard) {
  EXPECT_EQ(IsControlKeyDown(), 0);
  platform::SetKeyDown(platform::VK_CONTROL, true);
  EXPECT_NE(IsControlKeyDown(), 0);
  platform::SetKeyDown(platform::VK_CONTROL, false);
}

TEST_F(UnitsDialogTest, CancelLeavesBothValues) {
  user().PressItem(kItemMeters).PressItem(2);
  RunCadOptionsDialog(&mode, &millimetres);
  EXPECT_EQ(mode, -7);
  EXPECT_EQ(millimetres, -7.0);
}

TEST_F(UnitsDialogTest, ClicksSwitchTheOtherButtonsOff) {
  user().PressItem(kItemAutoScale).PressItem(kItemCentimeters).PressItem(kItemMeters).PressItem(1);
  RunCadOptionsDialog(&mode, &millimetres);
  EXPECT_EQ(RadiosOnAtClose(), std::vector<int32_t>{kItemMeters});
  EXPECT_EQ(millimetres, 1000.0);
}

}  // namespace
