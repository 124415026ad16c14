// Deleting what the palette selection holds: the capability bits that keep
// a page's last own layers and the document's last pages, locked layers
// skipped and grid layers taken, and a stale selection dropped.
#include <vector>

#include "host/alerts.h"
#include "host/undo.h"
#include "layout_items.h"
#include "palette/delete_selection.h"
#include "palette/palette_selection.h"
#include "palette/row_clicks.h"
#include "palette/row_list.h"
#include "palette_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

class DeleteSelectionTest : public PaletteTest {
 protected:
  void Select(const std::vector<LayoutItem>& items) {
    ASSERT_EQ(SetPageState(store(), page[1], kStateExpanded), 0);
    ASSERT_EQ(SetPageState(store(), page[2], kStateExpanded), 0);
    // The refresh selects the current row of an empty selection: emptied after it.
    RefreshRowList(dialog_, 0);
    ClearSelection(dialog_);
    for (const LayoutItem& item : items) {
      int32_t selected = 0;
      ASSERT_EQ(SelectItemAtEnd(dialog_, item, &selected), 0);
      ASSERT_EQ(selected, 1);
    }
    ASSERT_EQ(SelectionCount(dialog_), int32_t(items.size()));
  }
  LayoutItem LayerItem(PageRef on, const char* name) { return {on, Layer(on, name), 0, 0}; }
};

TEST_F(DeleteSelectionTest, EveryOwnLayerOfAPageOrEveryPageMayNotGo) {
  Select({LayerItem(page[1], "Notes A")});
  EXPECT_NE(SelectionCapabilities(dialog_) & kCanDelete, 0u);
  Select({LayerItem(page[1], "Text A"), LayerItem(page[1], "Notes A"), LayerItem(page[1], "Guides")});
  EXPECT_EQ(SelectionCapabilities(dialog_) & (kCanDelete | kCanMove), 0u);
  Select({{page[1], 0, 0, 0}, {page[2], 0, 0, 0}, {page[3], 0, 0, 0}});
  EXPECT_EQ(SelectionCapabilities(dialog_) & kCanDelete, 0u);
  DeleteSelectedItems(dialog_);
  EXPECT_EQ(pages().CountItems(kItemListPages), 3) << "refused before anything went";
  ASSERT_FALSE(host_.host().alerts().shown().empty());
  EXPECT_EQ(host_.host().alerts().shown().back().message, "You cannot delete all the items.");
}

TEST_F(DeleteSelectionTest, LockedLayersAreSkippedAndTheRestGoAsOneStep) {
  const LayerRef notes = Layer(page[1], "Notes A"), text = Layer(page[2], "Text B");
  pages().SetLayerLocked(notes, 1);
  Select({{page[1], notes, 0, 0}, {page[2], text, 0, 0}});
  const size_t steps = host_.host().undo().UndoStepCount();
  DeleteSelectedItems(dialog_);
  EXPECT_TRUE(PageHasLayer(page[1], notes)) << "locked: kept, silently";
  EXPECT_FALSE(PageHasLayer(page[2], text));
  EXPECT_TRUE(host_.host().alerts().shown().empty());
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  EXPECT_FALSE(IsItemSelected(dialog_, {page[2], text, 0, 0})) << "the removed layer left the selection";
}

TEST_F(DeleteSelectionTest, ObjectsGoOnceAndLockedOnesAreToldOnce) {
  const LayerRef notes = Layer(page[1], "Notes A"), text = Layer(page[1], "Text A");
  const ObjectRef free = pages().GetObjectByIndex(text, 1), held = pages().GetObjectByIndex(notes, 1);
  Select({{page[1], text, 0, free}, {page[1], notes, 0, held}});
  pages().SetLayerLocked(notes, 1);
  DeleteSelectedItems(dialog_);
  EXPECT_EQ(pages().GetObjectCount(text), 0) << "taken off and freed, once";
  EXPECT_EQ(pages().GetObjectCount(notes), 1) << "on a locked layer: kept";
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown()[0].message,
            "Could not perform deletion because some objects or layers are locked.");
}

TEST_F(DeleteSelectionTest, ASelectionThatOutlivedItsPageIsDropped) {
  Select({{page[3], 0, 0, 0}, {page[2], 0, 0, 0}});
  ASSERT_EQ(pages().DeletePages(pages().GetPageIndex(page[3]), 1), 0);
  DeleteSelectedItems(dialog_);
  EXPECT_EQ(pages().CountItems(kItemListPages), 1) << "Body went; the gone End was passed over";
}

}  // namespace
}  // namespace lm::sheetdeck::testing
