// The palette's state record and its own selection of rows.
#include <gmock/gmock.h>

#include "palette/row_cells.h"
#include "palette_fixture.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAre;

using PaletteStateTest = PaletteTest;

TEST_F(PaletteStateTest, ANewRecord) {
  const LayoutPaletteState& s = state();
  EXPECT_EQ(s.mode, kPaletteMode);
  EXPECT_EQ(s.toolId, uint32_t(tool_));
  EXPECT_EQ(s.rowCount, 0);
  EXPECT_EQ(s.dragRow, -1);
  EXPECT_EQ(s.dragging, 0);
  EXPECT_EQ(s.newPageButtonState, kButtonUp);
  EXPECT_EQ(s.newLayerButtonState, kButtonUp);
  EXPECT_EQ(s.onionSkinButtonState, kButtonUp);
  EXPECT_EQ(s.trashEnabled, 1u);
  EXPECT_EQ(s.trashHighlighted, 0u);
  EXPECT_EQ(s.clickPhase, kClickIdle);
  EXPECT_EQ(s.dialogExpansionStore, nullptr) << "the palette follows the document's store";
  ASSERT_NE(s.selection, nullptr);
  EXPECT_EQ(s.selection->count, 0);
  EXPECT_EQ(s.selection->kindMask, 0u);
  ASSERT_NE(s.columns, nullptr);
  std::vector<int32_t> ids;
  for (int32_t k = 0; k < kColumnCount; ++k) ids.push_back(s.columns[k].itemId);
  EXPECT_THAT(ids, ElementsAre(632, 597, 590, 104, 330, 340, 350));
  EXPECT_EQ(GetClickTrackerMode(dialog_), 3);
  EXPECT_EQ(s.searchText[0], '\0');
}

TEST_F(PaletteStateTest, RowsGrowZeroFilledAndNeverShrink) {
  ASSERT_EQ(SetRowCount(dialog_, 1), 0);
  LayoutRow first{};
  std::strcpy(first.name, "kept");
  first.item = {page[1], 0, 0, 0};
  SetRow(dialog_, 1, first);

  ASSERT_EQ(SetRowCount(dialog_, 3), 0);
  EXPECT_EQ(procs().GetDialogPrivateDataSize(dialog_), PaletteStateSize(3));
  EXPECT_STREQ(GetRow(dialog_, 1).name, "kept") << "growing keeps the rows";
  const LayoutRow zero{};
  for (int32_t n : {2, 3}) {
    const LayoutRow added = GetRow(dialog_, n);
    EXPECT_EQ(std::memcmp(&added, &zero, sizeof zero), 0) << n;
  }

  ASSERT_EQ(SetRowCount(dialog_, 1), 0);
  EXPECT_EQ(state().rowCount, 1);
  EXPECT_EQ(procs().GetDialogPrivateDataSize(dialog_), PaletteStateSize(3)) << "room for three rows stays";

  for (int32_t outside : {0, 2, -1}) {
    int32_t found = 7;
    EXPECT_EQ(GetRowPointer(dialog_, outside, &found), nullptr);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(GetRow(dialog_, outside).item, kNullItem) << outside;
  }
}

TEST_F(PaletteStateTest, OnionSkinFramesAreCutAtTheFirstFrame) {
  // Ten frames, the current one second.
  PageRef first = kNoRef;
  ASSERT_EQ(pages().InsertPages(3, 1, 7, 0, &first), 0);
  ASSERT_EQ(pages().CountItems(kItemListFollowers), 10);
  const PageRef second = pages().GetItem(kItemListFollowers, 2);
  ASSERT_EQ(pages().SetCurrentPage(second), 0);
  ASSERT_EQ(host_.host().services().document->SetOnionSkinRange(0, 3, 2), 0);

  ASSERT_EQ(BuildOnionSkinFrames(dialog_), 0);
  for (int32_t index = 1; index <= 10; ++index) {
    const bool expected = index == 1 || index == 3 || index == 4;
    EXPECT_EQ(IsOnionSkinFrame(dialog_, pages().GetItem(kItemListFollowers, index)), expected) << index;
  }
  FreeOnionSkinFrames(dialog_);
  EXPECT_EQ(state().onionSkinFrames, nullptr);

  // On the master page there are none.
  ASSERT_EQ(pages().SetCurrentPage(master), 0);
  ASSERT_EQ(BuildOnionSkinFrames(dialog_), 0);
  EXPECT_EQ(state().onionSkinFrames, nullptr);
}

TEST_F(PaletteStateTest, CurrentItemFollowsTheHostButKeepsNoLayerItWasNotGiven) {
  SyncCurrentItem(dialog_);
  EXPECT_EQ(state().currentItem, (LayoutItem{pages().GetCurrentPage(), 0, 0, 0}));
  ASSERT_EQ(pages().SetCurrentLayer(Layer(page[1], "Notes A")), 0);
  SyncCurrentItem(dialog_);
  EXPECT_EQ(state().currentItem.layer, 0) << "no layer word is taken from the host";

  const LayerRef text = Layer(page[1], "Text A");
  state().currentItem = {page[1], text, 9, 0};
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  ASSERT_EQ(pages().SetCurrentLayer(Layer(page[1], "Notes A")), 0);
  SyncCurrentItem(dialog_);
  EXPECT_EQ(state().currentItem, (LayoutItem{page[1], Layer(page[1], "Notes A"), 0, 0}));
  ASSERT_EQ(pages().SetCurrentPage(page[2]), 0);
  SyncCurrentItem(dialog_);
  EXPECT_EQ(state().currentItem, (LayoutItem{page[2], 0, 0, 0})) << "a new page drops the layer";
}

using SelectionTest = PaletteTest;

TEST_F(SelectionTest, OneKindAtATime) {
  const LayoutItem layer{page[1], Layer(page[1], "Text A"), 0, 0};
  int32_t selected = 0;
  ASSERT_EQ(SelectItemAtEnd(dialog_, {page[1], 0, 0, 0}, &selected), 0);
  ASSERT_EQ(selected, 1);
  ASSERT_EQ(SelectItemAtEnd(dialog_, {page[2], 0, 0, 0}, &selected), 0);
  ASSERT_EQ(selected, 1);
  EXPECT_EQ(SelectItemAtEnd(dialog_, layer, &selected), 0);
  EXPECT_EQ(selected, 0) << "a layer while pages are selected";
  EXPECT_EQ(SelectionCount(dialog_), 2);

  ClearSelection(dialog_);
  ASSERT_EQ(SelectItemAtEnd(dialog_, layer, &selected), 0);
  ASSERT_EQ(selected, 1);
  EXPECT_EQ(SelectItemAtEnd(dialog_, {page[2], 0, 0, 0}, &selected), 0);
  EXPECT_EQ(selected, 0) << "a page while a layer is selected";
  EXPECT_TRUE(OnlyLayersSelected(dialog_));
}

TEST_F(SelectionTest, MasterSectionRowsOnlyFirst) {
  const LayoutItem masterLayer{master, Layer(master, "Logo"), page[1], 0};
  int32_t selected = 0;
  ASSERT_EQ(SelectItemAtEnd(dialog_, masterLayer, &selected), 0);
  EXPECT_EQ(selected, 1) << "first in an empty selection";
  ClearSelection(dialog_);
  ASSERT_EQ(SelectItemAtEnd(dialog_, {page[1], Layer(page[1], "Text A"), 0, 0}, &selected), 0);
  ASSERT_EQ(SelectItemAtEnd(dialog_, masterLayer, &selected), 0);
  EXPECT_EQ(selected, 0) << "never added to a selection";
}

TEST_F(SelectionTest, KindMaskFollowsRemovals) {
  const LayoutItem a{page[1], Layer(page[1], "Text A"), 0, 0};
  const LayoutItem b{page[1], Layer(page[1], "Notes A"), 0, 0};
  int32_t selected = 0;
  SelectItemAtEnd(dialog_, a, &selected);
  SelectItemAtEnd(dialog_, b, &selected);
  EXPECT_TRUE(DeselectItem(dialog_, a));
  EXPECT_EQ(state().selection->kindMask, uint32_t(kKindLayer)) << "one of two layers removed";
  EXPECT_TRUE(DeselectItem(dialog_, b));
  EXPECT_EQ(state().selection->kindMask, 0u);
  EXPECT_EQ(state().selection->count, 0);
  EXPECT_FALSE(DeselectItem(dialog_, b));

  LayoutSelection* list = state().selection;
  EXPECT_EQ(InsertSelectedItem(list, a, 1), kResultRefused) << "past the end";
  EXPECT_EQ(InsertSelectedItem(list, a, 0), 0);
  EXPECT_EQ(InsertSelectedItem(list, b, 0), 0);
  int32_t index = -1;
  EXPECT_TRUE(FindSelectedItem(list, a, &index));
  EXPECT_EQ(index, 1) << "inserted before";
  EXPECT_FALSE(RemoveSelectedItemAt(list, 2, nullptr));
}

TEST_F(SelectionTest, ObjectsFollowTheHostOnlyOnTheCurrentPage) {
  SelectionService& host = *host_.host().services().selection;
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  const LayerRef here = Layer(page[1], "Text A"), there = Layer(page[2], "Text B");
  const ObjectRef onPage = pages().GetObjectByIndex(here, 1);
  const ObjectRef elsewhere = pages().GetObjectByIndex(there, 1);

  int32_t selected = 0;
  ASSERT_EQ(SelectItemAtEnd(dialog_, {page[2], there, 0, elsewhere}, &selected), 0);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(host.IsObjectSelected(elsewhere), 0) << "another page's object stays unselected";
  ASSERT_EQ(SelectItemAtEnd(dialog_, {page[1], here, 0, onPage}, &selected), 0);
  EXPECT_EQ(selected, 1);
  EXPECT_NE(host.IsObjectSelected(onPage), 0);

  EXPECT_TRUE(DeselectItem(dialog_, {page[1], here, 0, onPage}));
  EXPECT_EQ(host.IsObjectSelected(onPage), 0) << "deselecting the row deselects the object";
}

TEST_F(SelectionTest, SearchIsCaseBlindInsideNamesAndWraps) {
  for (int32_t i = 1; i <= 3; ++i) SetPageState(store(), page[i], kStateExpanded);
  ASSERT_EQ(RefreshRowList(dialog_, 0), 0);
  const std::vector<std::string> names = RowNames();
  ASSERT_GE(names.size(), 4u);
  int32_t found = 0;
  ASSERT_TRUE(SearchRows(dialog_, "XT a", 1, true, &found));
  EXPECT_EQ(names[size_t(found - 1)], "Text A");

  const int32_t last = state().rowCount;
  ASSERT_TRUE(SearchRows(dialog_, "tro", last, true, &found)) << "from the last row on";
  EXPECT_EQ(names[size_t(found - 1)], "Intro");
  EXPECT_LT(found, last);
  EXPECT_FALSE(SearchRows(dialog_, "no such row", 1, true, &found));
  EXPECT_FALSE(SearchRows(dialog_, "", 1, true, &found));
}

}  // namespace
// Each transition of the click tracker: from a state, an event (with
// whether a target was marked) gives the next state and mode.
TEST_F(PaletteStateTest, TheClickTrackerFollowsPressesDragsAndDrops) {
  struct Step {
    ClickTracker from;
    uint32_t event;
    bool marked;
    bool objectDrag;
    ClickTracker to;
  };
  const uint32_t press = TM_DIALOG_LIST_SELECT, up = TM_DIALOG_LIST_MOUSE_UP, start = TM_DIALOG_LIST_DRAG_START,
                 enter = TM_DIALOG_LIST_DRAG_ENTER, over = TM_DIALOG_LIST_DRAG_OVER, drop = TM_DIALOG_LIST_DROP,
                 leave = TM_DIALOG_DRAG_LEAVE;
  const Step steps[] = {
      {{0, 0}, press, false, false, {3, 0}}, {{0, 0}, enter, false, true, {1, 2}},
      {{0, 0}, enter, false, false, {0, 0}}, {{0, 0}, drop, false, false, {4, 0}},
      {{0, 0}, over, false, false, {0, 0}},  {{1, 1}, leave, false, false, {5, 1}},
      {{2, 2}, leave, false, false, {0, 0}}, {{1, 1}, enter, false, false, {1, 1}},
      {{2, 1}, over, true, false, {1, 1}},   {{1, 2}, over, false, false, {2, 2}},
      {{1, 1}, drop, false, false, {0, 0}},  {{1, 2}, drop, false, false, {0, 0}},
      {{2, 1}, drop, false, false, {4, 1}},  {{2, 2}, drop, false, false, {0, 0}},
      {{1, 1}, press, false, false, {0, 0}}, {{3, 0}, up, false, false, {0, 0}},
      {{3, 0}, start, false, false, {1, 1}}, {{3, 0}, enter, false, false, {0, 0}},
      {{4, 1}, press, false, false, {0, 0}}, {{5, 1}, up, false, false, {0, 0}},
      {{5, 1}, enter, false, false, {1, 1}}, {{5, 1}, drop, false, false, {1, 1}},
      {{5, 1}, over, false, false, {0, 0}},
  };
  for (const Step& step : steps) {
    *state().clickTracker = step.from;
    host_.host().globals().objectDragActive = step.objectDrag ? 1 : 0;
    EXPECT_EQ(FeedClickTracker(dialog_, step.event, step.marked), step.from.state);
    EXPECT_EQ(state().clickTracker->state, step.to.state) << step.from.state << " " << std::hex << step.event;
    EXPECT_EQ(state().clickTracker->mode, step.to.mode) << step.from.state << " " << std::hex << step.event;
  }
  host_.host().globals().objectDragActive = 0;
}

}  // namespace lm::sheetdeck::testing
