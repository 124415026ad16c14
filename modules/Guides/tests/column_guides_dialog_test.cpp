// The Column Guides command and dialog: the section it picks or makes, the
// columns a count gives, Cancel, Fit with both fixed flags, and deleting.
#include "../column_guides_dialog.h"
#include "../guides_ids.h"
#include "guides_fixture.h"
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

}  // namespace
}  // namespace guides_test
