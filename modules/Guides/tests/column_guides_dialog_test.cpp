// The Column Guides command and dialog: the section it picks or makes, the
// columns a count gives, Cancel, Fit with both fixed flags, and deleting.
#include "../column_guides_dialog.h"
#include "../guides_ids.h"
#include "guides_fixture.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"

#include "host/alerts.h"
#include "host/host.h"

namespace guides_test {
namespace {

using namespace lm::guides;

class ColumnGuidesDialogTest : public GuidesTest {
 protected:
  void Command() {
    lm::MenuCommandRecord record{nullptr, kCommandColumnGuides};
    host_.Send(Id(), lm::TM_MENU_COMMAND, &record);
    ASSERT_TRUE(ui().missingTemplates().empty());
  }
  int32_t Sections() {
    int32_t count = 0;
    Guides().GetSectionCount(Page(), &count);
    return count;
  }
  std::pair<double, double> Edges(int32_t column) {
    lm::Fixed start = 0, end = 0;
    Guides().GetColumnEdges(Page(), 1, column, &start, &end);
    return {lm::FixedToDouble(start), lm::FixedToDouble(end)};
  }
  int32_t Columns() {
    int32_t n = 0;
    Guides().GetColumnCount(Page(), 1, &n);
    return n;
  }
};

TEST_F(ColumnGuidesDialogTest, ThreeColumnsOfAPageWideSectionGetEighteenPointGuttersInOneUndoStep) {
  script().SetValue(kItemColumnCount, 3).PressItem(kItemOk);
  Command();
  ASSERT_NE(Opened(kItemColumnCount), nullptr);
  EXPECT_EQ(Opened(kItemColumnCount)->value, 1.0);
  ASSERT_EQ(Sections(), 1);
  ASSERT_EQ(Columns(), 3);
  EXPECT_EQ(Edges(1), std::make_pair(0.0, 168.0));
  EXPECT_EQ(Edges(2), std::make_pair(186.0, 354.0));
  EXPECT_EQ(Edges(3), std::make_pair(372.0, 540.0));
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Section Changes");
  lm::Services().undo->UndoLast();
  int32_t present = 1;
  Guides().HasPageSections(Page(), &present, 1);
  EXPECT_EQ(present, 0) << "the one step also takes the new section away";
}

TEST_F(ColumnGuidesDialogTest, CancelOnAPageWithoutSectionsRemovesTheSectionTheCommandMade) {
  script().SetValue(kItemColumnCount, 4).PressItem(kItemCancel);
  Command();
  int32_t present = 1;
  Guides().HasPageSections(Page(), &present, 1);
  EXPECT_EQ(present, 0);
  EXPECT_TRUE(host_.host().alerts().shown().empty()) << "a cancelled step shows no error";
}

TEST_F(ColumnGuidesDialogTest, FitWithBothFixedFlagsChangesTheRectangleButNoColumn) {
  const lm::FixedRect margins{Pt(36), Pt(36), Pt(36), Pt(36)};
  lm::Services().document->SetMargins(&margins);
  script().SetValue(kItemColumnCount, 2).PressItem(kItemOk);
  Command();
  ASSERT_EQ(Columns(), 2);
  const auto first = Edges(1), second = Edges(2);
  script()
      .SetValue(kItemFixedWidths, 1)
      .SetValue(kItemFixedGutters, 1)
      .SetValue(kItemSectionMenu, kFitToTopHalf)
      .PressItem(kItemOk);
  Command();
  lm::FixedRect rect{};
  Guides().GetSectionRect(Page(), 1, &rect);
  EXPECT_EQ(rect.top, Pt(36));
  EXPECT_EQ(rect.bottom, Pt(36 + 324));
  EXPECT_EQ(Edges(1), first);
  EXPECT_EQ(Edges(2), second);
}

TEST_F(ColumnGuidesDialogTest, DeleteSectionAsksAndRemovesItOnlyWhenConfirmed) {
  script().PressItem(kItemOk);
  Command();
  ASSERT_EQ(Sections(), 1);
  struct Case {
    int answer;
    int32_t left;
  } cases[] = {{1, 1}, {2, 0}};
  for (const Case& c : cases) {
    host_.host().alerts().Answer({c.answer});
    // Confirmed, the dialog closes itself; else the user cancels it.
    script().SetValue(kItemSectionMenu, kDeleteSectionChoice);
    if (c.answer == 1) script().PressItem(kItemCancel);
    Command();
    EXPECT_EQ(Sections(), c.left) << "answer " << c.answer;
    ASSERT_FALSE(host_.host().alerts().shown().empty());
    EXPECT_EQ(host_.host().alerts().shown().back().message, "Do you really want to delete this section?");
  }
}

// The preset and Text Flow pictures answer a press as the check boxes and
// radio buttons they show: the columns a preset gives, the flow chosen, and
// on reopening the preset of the stored columns shown on.
TEST_F(ColumnGuidesDialogTest, PressedPicturesGiveTheirColumnsAndTextFlow) {
  struct Case {
    std::vector<int16_t> presses;
    std::vector<double> widths;
    int16_t flow;
    int16_t shownOn;  // 0: no preset on when the dialog reopens
  };
  const double third = (540.0 - 22.0) / 3;
  const Case cases[] = {
      {{kItemTwoColumns}, {261, 261}, 1, kItemTwoColumns},
      {{kItemThreeColumns}, {168, 168, 168}, 1, kItemThreeColumns},
      {{kItemThreeColumns, kItemThreeColumns}, {168, 168, 168}, 1, kItemThreeColumns},
      {{kItemNarrowLeft}, {third, 2 * third}, 1, 0},
      {{kItemNarrowRight}, {2 * third, third}, 1, 0},
      {{kItemFlowRightToLeft}, {540}, 2, kItemOneColumn},
      {{kItemFlowRightToLeft, kItemFlowLeftToRight}, {540}, 1, kItemOneColumn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.presses));
    while (Sections() > 0) Guides().DeleteSection(Page(), 1);
    for (int16_t item : c.presses) script().PressItem(item);
    script().PressItem(kItemOk);
    Command();
    ASSERT_EQ(Columns(), int32_t(c.widths.size()));
    for (size_t i = 0; i < c.widths.size(); ++i) {
      const auto [start, end] = Edges(int32_t(i + 1));
      EXPECT_NEAR(end - start, c.widths[i], 0.01) << "column " << i + 1;
    }
    int16_t flow = 0;
    Guides().GetSectionTextFlow(Page(), 1, &flow);
    EXPECT_EQ(flow, c.flow);
    script().PressItem(kItemCancel);
    Command();
    for (int16_t preset : {kItemOneColumn, kItemTwoColumns, kItemThreeColumns, kItemNarrowLeft, kItemNarrowRight}) {
      ASSERT_NE(Opened(preset), nullptr);
      EXPECT_EQ(Opened(preset)->value, preset == c.shownOn ? 1.0 : 0.0) << "preset " << preset;
    }
  }
}

}  // namespace
}  // namespace guides_test
