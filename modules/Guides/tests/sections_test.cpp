// Sections between the guide store and the Column Guides record: loading,
// writing, applying to other pages, deleting by name, and the section the
// Column Guides command picks.
#include "../section_apply.h"
#include "../section_record.h"
#include "guides_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/host.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"

namespace guides_test {
namespace {

using namespace lm::guides;

class SectionsTest : public GuidesTest {
 protected:
  // A section with columns at the given {start, end} edges on `page`.
  int32_t AddSection(lm::PageRef page, lm::FixedRect rect, const std::vector<std::pair<double, double>>& columns) {
    int32_t index = 0;
    Guides().NewSectionLayer(page, 0, nullptr);
    EXPECT_EQ(Guides().AddSection(page, &rect, &index), 0);
    for (const auto& [start, end] : columns) Guides().AddColumn(page, index, Pt(start), Pt(end), nullptr);
    return index;
  }
  int32_t Count(lm::PageRef page) {
    int32_t count = 0;
    Guides().GetSectionCount(page, &count);
    return count;
  }
  std::string Name(lm::PageRef page, int32_t index) {
    char name[lm::kSectionNameSize] = {};
    Guides().GetSectionName(page, index, name);
    return name;
  }
  ColumnGuidesRecord* Load(lm::PageRef page, int32_t index) {
    ColumnGuidesRecord* record = nullptr;
    EXPECT_EQ(LoadSectionRecord(page, index, &record), 0);
    return record;
  }
  // Three pages in facing pages: spread (1, 2) and page 3 alone.
  std::vector<lm::PageRef> FacingPages() {
    lm::Services().document->SetFacingPages(2);
    lm::PageRef added = lm::kNoRef;
    EXPECT_EQ(lm::Services().page->InsertPages(1, 1, 2, 0, &added), 0);
    std::vector<lm::PageRef> pages;
    for (int32_t i = 1; i <= lm::Services().page->GetPageCount(); ++i)
      pages.push_back(lm::Services().page->GetPageByIndex(i));
    return pages;
  }
  const lm::FixedRect kRect{Pt(36), Pt(0), Pt(400), Pt(540)};
};

TEST_F(SectionsTest, ColumnsReloadAsWidthsAndGuttersEqualWithinFiveThousandths) {
  struct Case {
    double secondWidth;
    int32_t equal;
  } cases[] = {{168.0, 1}, {168.004, 1}, {168.006, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondWidth);
    const int32_t index =
        AddSection(Page(), kRect, {{0, 168}, {186, 186 + c.secondWidth}, {204 + c.secondWidth, 372 + c.secondWidth}});
    ColumnGuidesRecord* record = Load(Page(), index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->columnCount, 3);
    EXPECT_EQ(record->equalWidths, c.equal);
    EXPECT_NEAR(record->entries()[1].width, 168.0, 1e-4);
    EXPECT_NEAR(record->entries()[1].gutter, 18.0, 1e-4);
    EXPECT_NEAR(record->entries()[2].width, c.secondWidth, 1e-4);
    EXPECT_EQ(record->entries()[3].gutter, 0.0);
    EXPECT_EQ(record->width, 540.0);
    EXPECT_EQ(record->height, 364.0);
    lm::Host().FreeMemBlock(record);
  }
}

TEST_F(SectionsTest, StoredColumnsThatCannotBeTheSectionsOpenAsOneColumn) {
  // A gutter wider than the section, and a column that ends before the
  // next one's gutter would let it (a negative gutter).
  for (const auto& columns : {std::vector<std::pair<double, double>>{{0, 10}, {600, 610}},
                              std::vector<std::pair<double, double>>{{0, 100}, {50, 80}}}) {
    const int32_t index = AddSection(Page(), kRect, columns);
    ColumnGuidesRecord* record = Load(Page(), index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->columnCount, 1);
    EXPECT_EQ(record->entries()[1].width, 540.0);
    lm::Host().FreeMemBlock(record);
  }
}

TEST_F(SectionsTest, WritingFiveColumnsAsThreeDeletesTheLastTwoAndKeepsTheRest) {
  const int32_t index = AddSection(Page(), kRect, {{0, 90}, {110, 200}, {220, 310}, {330, 420}, {440, 540}});
  ColumnGuidesRecord* record = Load(Page(), index);
  ASSERT_NE(record, nullptr);
  record->columnCount = 3;
  record->entries()[1] = {168, 18};
  record->entries()[2] = {168, 18};
  record->entries()[3] = {168, 0};
  std::strcpy(record->name, "Body");
  EXPECT_EQ(WriteSectionColumns(Page(), &record), 0);
  int32_t n = 0;
  Guides().GetColumnCount(Page(), index, &n);
  ASSERT_EQ(n, 3);
  lm::Fixed start = 0, end = 0;
  Guides().GetColumnEdges(Page(), index, 3, &start, &end);
  EXPECT_EQ(start, Pt(372));
  EXPECT_EQ(end, Pt(540));
  EXPECT_EQ(Name(Page(), index), "Body");
  lm::Host().FreeMemBlock(record);
}

TEST_F(SectionsTest, AFailedWriteDropsTheWholeChangeAndIsReported) {
  const int32_t index = AddSection(Page(), kRect, {{0, 540}});
  host_.host().undo().Clear();
  ColumnGuidesRecord* record = Load(Page(), index);
  ASSERT_NE(record, nullptr);
  std::strcpy(record->name, "Renamed");
  record->entries()[1].width = -20;  // the store refuses a column that ends before it starts
  const size_t alerts = host_.host().alerts().shown().size();
  ApplyColumnGuides(Page(), &record);
  EXPECT_EQ(Name(Page(), index), "Section 1") << "the name set before the failure went back";
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("change section name"), std::string::npos);
  lm::Host().FreeMemBlock(record);
}

TEST_F(SectionsTest, DeletingWithAllPagesRemovesTheSameNameEverywhereTwoOnOnePageToo) {
  const std::vector<lm::PageRef> pages = FacingPages();
  const int32_t first = AddSection(pages[0], kRect, {{0, 540}});
  Guides().SetSectionName(pages[0], first, "Body");
  AddSection(pages[0], kRect, {});
  for (lm::PageRef page : {pages[1], pages[2], pages[2]}) {
    const int32_t index = AddSection(page, kRect, {});
    Guides().SetSectionName(page, index, "Body");
  }
  ColumnGuidesRecord* record = Load(pages[0], first);
  ASSERT_NE(record, nullptr);
  record->deleteRequested = 1;
  record->applyTo = kApplyAllPages;
  ApplyColumnGuides(pages[0], &record);
  EXPECT_EQ(Count(pages[0]), 1);
  EXPECT_EQ(Name(pages[0], 1), "Section 1") << "the first name no section had";
  EXPECT_EQ(Count(pages[1]), 0);
  EXPECT_EQ(Count(pages[2]), 0);
  lm::Host().FreeMemBlock(record);
}

TEST_F(SectionsTest, ApplyToChoosesThePagesThatGetACopy) {
  const std::vector<lm::PageRef> pages = FacingPages();
  ASSERT_EQ(pages.size(), 3u);
  struct Case {
    int32_t on;  // the page the section is on
    int32_t applyTo;
    std::vector<int32_t> counts;  // sections on each page afterwards
  } cases[] = {
      {0, kApplyLeftPage, {1, 0, 0}},  // a left page: no other page changes
      {1, kApplyLeftPage, {1, 1, 0}},  // from the right page to its left one
      {0, kApplyAllPages, {1, 1, 1}}, {0, kApplyAllRightPages, {1, 1, 0}}, {1, kApplyAllLeftPages, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.applyTo);
    for (lm::PageRef page : pages) {
      while (Count(page) > 0) Guides().DeleteSection(page, 1);
    }
    const lm::PageRef on = pages[size_t(c.on)];
    lm::FixedRect rect{};
    lm::Services().page->GetPageRect(on, &rect);
    rect.top += Pt(36);
    const int32_t index = AddSection(on, rect, {{0, 540}});
    EXPECT_EQ(CopySectionToPages(on, index, c.applyTo), 0);
    for (size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(Count(pages[p]), c.counts[p]) << "page " << p + 1;
  }
}

TEST_F(SectionsTest, TheCommandsFirstSectionCoversTheLayoutRectangleAndALockedGuideLayerRefuses) {
  const lm::FixedRect margins{Pt(36), Pt(36), Pt(36), Pt(36)};
  lm::Services().document->SetMargins(&margins);
  int32_t index = 0, isNew = 0;
  ASSERT_EQ(PickSectionForCommand(&index, &isNew), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(isNew, 1);
  lm::FixedRect rect{};
  Guides().GetSectionRect(Page(), 1, &rect);
  EXPECT_EQ(rect.left, Pt(36));
  EXPECT_EQ(rect.right, Pt(504));
  EXPECT_EQ(rect.bottom, Pt(684));
  ASSERT_EQ(PickSectionForCommand(&index, &isNew), 0);
  EXPECT_EQ(isNew, 0);

  int32_t present = 0;
  lm::LayerRef layer = lm::kNoRef;
  Guides().GetGuideLayer(Page(), &present, &layer, 1);
  lm::Services().page->SetLayerLocked(layer, 1);
  index = isNew = -5;
  EXPECT_EQ(PickSectionForCommand(&index, &isNew), kStatusCancelled);
  EXPECT_EQ(index, -5) << "outputs are written only on success";
  ASSERT_FALSE(host_.host().alerts().shown().empty());
  EXPECT_EQ(host_.host().alerts().shown().back().message, "The Guide Layer on this page is locked.");
}

}  // namespace
}  // namespace guides_test
