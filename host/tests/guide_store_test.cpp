// The guide store as the guides module edits it: the grid's getters and
// NewPageGrid, ruler guides read and changed by index, changes taken back
// by a failed undo group, and the store kept in the document file.
#include <gtest/gtest.h>

#include <string>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"

namespace {

class GuideStoreTest : public ::testing::Test {
 protected:
  GuideStoreTest() {
    procs().NewDocumentOfKind(1);
    host().services().document->SetPageSize(lm::DoubleToFixed(300), lm::DoubleToFixed(200));
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::GuideService& guides() { return *host().services().guide; }
  lm::UndoService& undo() { return *host().services().undo; }
  lm::PageRef Page() { return host().services().page->GetCurrentPage(); }

  lm::testing::ModuleHost modules;
};

TEST_F(GuideStoreTest, NewPageGridTakesTheDialogsRecordAndTheGettersReadItBack) {
  int32_t present = -1;
  lm::ObjectRef object = lm::kNoObject;
  EXPECT_EQ(guides().GetGridObject(Page(), &present, &object), 0);
  EXPECT_EQ(present, 0);
  const lm::PageGridRecord record{1, 1, 0, lm::DoubleToFixed(18), lm::DoubleToFixed(24), 2.0, 0.5};
  ASSERT_EQ(guides().NewPageGrid(Page(), 0, &record, &object), 0);
  EXPECT_EQ(guides().NewPageGrid(Page(), 0, &record, nullptr), -1) << "one grid a page";
  lm::ObjectRef found = lm::kNoObject;
  guides().FindGridObject(Page(), &present, &found, 1);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(found, object);
  lm::Fixed x = 0, y = 0;
  double fx = 0, fy = 0;
  int32_t active = 0, snapX = 0, snapY = 1, shown = 1;
  guides().GetGridDistanceX(Page(), &x);
  guides().GetGridDistanceY(Page(), &y);
  guides().GetGridSnapFactorX(Page(), &fx);
  guides().GetGridSnapFactorY(Page(), &fy);
  guides().GetGridActive(Page(), &active);
  guides().GetGridSnapToX(Page(), &snapX);
  guides().GetGridSnapToY(Page(), &snapY);
  guides().IsGridShown(Page(), &shown);
  EXPECT_EQ(x, lm::DoubleToFixed(18));
  EXPECT_EQ(y, lm::DoubleToFixed(24));
  EXPECT_EQ(fx, 2.0);
  EXPECT_EQ(fy, 0.5);
  EXPECT_EQ(active, 1);
  EXPECT_EQ(snapX, 1);
  EXPECT_EQ(snapY, 0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(guides().SetGridSnapping(Page(), 0), 0);
  guides().GetGridActive(Page(), &active);
  EXPECT_EQ(active, 0);
}

TEST_F(GuideStoreTest, RecordsThatAreNoGridAreRefused) {
  const lm::PageGridRecord cases[] = {
      {0, 0, 0, 0, lm::DoubleToFixed(10), 1.0, 1.0},
      {0, 0, 0, lm::DoubleToFixed(10), lm::DoubleToFixed(10), 0.0, 1.0},
      {0, 0, 0, lm::DoubleToFixed(10), -lm::DoubleToFixed(10), 1.0, 1.0},
  };
  for (const lm::PageGridRecord& record : cases) EXPECT_EQ(guides().NewPageGrid(Page(), 0, &record, nullptr), -1);
  EXPECT_EQ(guides().NewPageGrid(Page(), 0, nullptr, nullptr), -1);
  int32_t present = 1;
  guides().HasPageGrid(Page(), &present, 2);
  EXPECT_EQ(present, 0);
}

TEST_F(GuideStoreTest, GuidesAreReadAndChangedByTheirIndex) {
  ASSERT_EQ(guides().CreatePageGuides(Page(), 0, nullptr), 0);
  guides().AddGuide(Page(), lm::kGuideHorizontal, lm::DoubleToFixed(10), nullptr);
  guides().AddGuide(Page(), lm::kGuideVertical, lm::DoubleToFixed(20), nullptr);
  struct Case {
    const char* name;
    int32_t index, orientation;
    double position;
    int32_t status;
  };
  const Case cases[] = {
      {"the second made vertical at 40", 2, lm::kGuideVertical, 40, 0},
      {"the first turned", 1, lm::kGuideVertical, 5, 0},
      {"no guide 0", 0, lm::kGuideVertical, 5, -1},
      {"no guide past the last", 3, lm::kGuideHorizontal, 5, -1},
      {"no orientation 3", 1, 3, 5, -1},
  };
  for (const Case& c : cases) {
    const int32_t turned = guides().SetGuideOrientation(Page(), c.index, c.orientation);
    const int32_t moved =
        turned == 0 ? guides().SetGuidePosition(Page(), c.index, lm::DoubleToFixed(c.position)) : turned;
    EXPECT_EQ(moved, c.status) << c.name;
    if (c.status != 0) continue;
    int32_t orientation = 0;
    lm::Fixed position = 0;
    ASSERT_EQ(guides().GetGuide(Page(), c.index, &orientation, &position), 0) << c.name;
    EXPECT_EQ(orientation, c.orientation) << c.name;
    EXPECT_EQ(position, lm::DoubleToFixed(c.position)) << c.name;
  }
  int32_t count = 0, shown = 1;
  guides().GetGuideCount(Page(), &count);
  EXPECT_EQ(count, 2);
  guides().AreGuidesShown(Page(), &shown);
  EXPECT_EQ(shown, 0);
  guides().SetGuidesFlagA(Page(), 1);
  guides().AreGuidesShown(Page(), &shown);
  EXPECT_EQ(shown, 1);
}

TEST_F(GuideStoreTest, AFailedUndoGroupTakesTheStoresChangesBack) {
  guides().CreatePageGuides(Page(), 0, nullptr);
  guides().AddGuide(Page(), lm::kGuideHorizontal, lm::DoubleToFixed(10), nullptr);
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  guides().SetGuidePosition(Page(), 1, lm::DoubleToFixed(99));
  const lm::PageGridRecord record{0, 0, 0, lm::DoubleToFixed(10), lm::DoubleToFixed(10), 1.0, 1.0};
  guides().NewPageGrid(Page(), 0, &record, nullptr);
  undo().EndUndoGroup(-1);
  lm::Fixed position = 0;
  guides().GetGuide(Page(), 1, nullptr, &position);
  EXPECT_EQ(position, lm::DoubleToFixed(10));
  int32_t present = 1;
  guides().HasPageGrid(Page(), &present, 2);
  EXPECT_EQ(present, 0);
}

TEST_F(GuideStoreTest, TheDocumentFileKeepsTheGridAndTheGuides) {
  const lm::PageGridRecord record{1, 0, 1, lm::DoubleToFixed(18), lm::DoubleToFixed(18), 4.0, 1.0};
  guides().NewPageGrid(Page(), 0, &record, nullptr);
  guides().CreatePageGuides(Page(), 0, nullptr);
  guides().AddGuide(Page(), lm::kGuideVertical, lm::DoubleToFixed(100), nullptr);
  const std::string text = lm::host::SaveDocumentText(host(), host().documents().currentRef());
  procs().CloseDocument(host().documents().currentRef());
  ASSERT_NO_THROW(lm::host::LoadDocumentText(host(), text));
  lm::GuideService& again = guides();
  const lm::PageRef page = Page();
  double factor = 0;
  int32_t snapY = 0, orientation = 0;
  lm::Fixed position = 0;
  again.GetGridSnapFactorX(page, &factor);
  again.GetGridSnapToY(page, &snapY);
  again.GetGuide(page, 1, &orientation, &position);
  EXPECT_EQ(factor, 4.0);
  EXPECT_EQ(snapY, 1);
  EXPECT_EQ(orientation, lm::kGuideVertical);
  EXPECT_EQ(position, lm::DoubleToFixed(100));
}

}  // namespace
