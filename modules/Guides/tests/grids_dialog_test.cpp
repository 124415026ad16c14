// The Grids dialog: what it opens with, the limits of its fields, and the
// grid it writes as one undo step.
#include "../grids_dialog.h"
#include "../guides_ids.h"
#include "guides_fixture.h"
#include "sdk/messages.h"

#include <string>

namespace guides_test {
namespace {

using namespace lm::guides;

class GridsDialogTest : public GuidesTest {
 protected:
  void Command() {
    lm::MenuCommandRecord record{nullptr, kCommandGrids};
    host_.Send(Id(), lm::TM_MENU_COMMAND, &record);
    ASSERT_TRUE(ui().missingTemplates().empty());
  }
  double Distance(bool x) {
    lm::Fixed value = 0;
    x ? Guides().GetGridDistanceX(Page(), &value) : Guides().GetGridDistanceY(Page(), &value);
    return lm::FixedToDouble(value);
  }
  double Factor(bool x) {
    double value = 0;
    x ? Guides().GetGridSnapFactorX(Page(), &value) : Guides().GetGridSnapFactorY(Page(), &value);
    return value;
  }
  int32_t Active() {
    int32_t value = -1;
    Guides().GetGridActive(Page(), &value);
    return value;
  }
};

TEST_F(GridsDialogTest, APageWithoutAGridOpensWithTheDefaultsAndOkMakesAHiddenGridThatDoesNotSnap) {
  script().PressItem(kItemOk);
  Command();
  const struct {
    int16_t item;
    double value;
  } opened[] = {{kItemLineDistanceX, 36.0}, {kItemLineDistanceY, 36.0}, {kItemSnapFactorX, 1.0},
                {kItemSnapFactorY, 1.0},    {kItemSnapToX, 0.0},        {kItemSnapToY, 0.0}};
  for (const auto& item : opened) {
    ASSERT_NE(Opened(item.item), nullptr) << item.item;
    EXPECT_DOUBLE_EQ(Opened(item.item)->value, item.value) << item.item;
  }
  int32_t present = 0, shown = -1;
  Guides().HasPageGrid(Page(), &present, 2);
  ASSERT_EQ(present, 1);
  Guides().IsGridShown(Page(), &shown);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Active(), 0);
  EXPECT_DOUBLE_EQ(Distance(true), 36.0);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Grid Changes");
  lm::Services().undo->UndoLast();
  Guides().HasPageGrid(Page(), &present, 2);
  EXPECT_EQ(present, 0) << "undo takes the new grid away";
}

TEST_F(GridsDialogTest, FieldsKeepToTheirRanges) {
  struct Case {
    const char* name;
    int32_t dpi;
    int16_t item;
    double typed, kept;
    bool x;
  };
  const Case cases[] = {
      {"96 dpi smallest", 96, kItemLineDistanceX, 0.1, 0.75, true},
      {"72 dpi smallest", 72, kItemLineDistanceY, 0.1, 1.0, false},
      {"largest across is the page's width", 96, kItemLineDistanceX, 10000, 540.0, true},
      {"largest down is the page's height", 96, kItemLineDistanceY, 10000, 720.0, false},
      {"smallest snap factor", 96, kItemSnapFactorX, 0.001, 0.01, true},
      {"largest snap factor", 96, kItemSnapFactorY, 500, 100.0, false},
      {"a snap factor within", 96, kItemSnapFactorX, 2.5, 2.5, true},
  };
  for (const Case& c : cases) {
    host_.host().globals().screenResolution = c.dpi;
    script().TypeText(c.item, std::to_string(c.typed)).PressItem(kItemOk);
    Command();
    const bool factor = c.item == kItemSnapFactorX || c.item == kItemSnapFactorY;
    EXPECT_NEAR(factor ? Factor(c.x) : Distance(c.x), c.kept, 1e-4) << c.name;
  }
}

TEST_F(GridsDialogTest, SnapFlagsSwitchSnappingOnButClearingOneNeverSwitchesItOff) {
  script()
      .SetValue(kItemLineDistanceX, 18)
      .SetValue(kItemLineDistanceY, 18)
      .SetValue(kItemSnapToX, 1)
      .PressItem(kItemOk);
  Command();
  int32_t x = 0, y = 1;
  Guides().GetGridSnapToX(Page(), &x);
  Guides().GetGridSnapToY(Page(), &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(Active(), 1) << "a new grid that snaps on X snaps";
  EXPECT_DOUBLE_EQ(Distance(true), 18.0);
  script().SetValue(kItemSnapToX, 0).PressItem(kItemOk);
  Command();
  Guides().GetGridSnapToX(Page(), &x);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(Active(), 1);
}

TEST_F(GridsDialogTest, ChangingAGridIsOneUndoStepAndCancelChangesNothing) {
  Guides().CreatePageGrid(Page(), 0, 0, nullptr);
  host_.host().undo().Clear();
  script().SetValue(kItemLineDistanceX, 20).PressItem(kItemCancel);
  Command();
  EXPECT_DOUBLE_EQ(Distance(true), 36.0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 0u);
  script().SetValue(kItemLineDistanceX, 20).SetValue(kItemSnapFactorY, 4).PressItem(kItemOk);
  Command();
  EXPECT_DOUBLE_EQ(Distance(true), 20.0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 1u);
  lm::Services().undo->UndoLast();
  EXPECT_DOUBLE_EQ(Distance(true), 36.0);
  EXPECT_DOUBLE_EQ(Factor(false), 1.0);
}

TEST_F(GridsDialogTest, AGridsRequestHandsBackTheGridObject) {
  intptr_t object = 0;
  script().PressItem(kItemOk);
  Request(lm::kGuideRequestGrids, 0, reinterpret_cast<intptr_t>(&object));
  int32_t present = 0;
  lm::ObjectRef grid = lm::kNoObject;
  Guides().GetGridObject(Page(), &present, &grid);
  ASSERT_EQ(present, 1);
  EXPECT_EQ(object, intptr_t(grid));
}

}  // namespace
}  // namespace guides_test
