// Rows dropped on rows: the drop mode the keys choose, the drag cursor, the
// layer moves between a master page and ordinary pages, moves and copies of
// the selected layers and objects, and drags the host runs from a press
// through the palette window: the drop, the trash and the scrolling at the
// list's edge.
#include <gmock/gmock.h>

#include <vector>

#include "host/actions.h"
#include "host/alerts.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "palette/drop_operations.h"
#include "palette/palette_window.h"
#include "palette/row_drag.h"
#include "palette/row_drops.h"
#include "palette_fixture.h"
#include "sdk/services/selection_service.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAre;

class RowDropTest : public PaletteTest {
 protected:
  void Select(const std::vector<LayoutItem>& items) {
    state().syncSuspended = 0;
    for (PageRef on : {page[1], page[2], page[3]}) ASSERT_EQ(SetPageState(store(), on, kStateExpanded), 0);
    RefreshRowList(dialog_, 0);
    RowNames();
    // Emptied twice: the host's objects leaving their selection bring the
    // current layer back in.
    ClearSelection(dialog_);
    DeselectAll(dialog_, true);
    for (const LayoutItem& item : items) {
      int32_t selected = 0;
      ASSERT_EQ(SelectItemAtEnd(dialog_, item, &selected), 0);
      ASSERT_EQ(selected, 1) << item.page << " " << item.layer << " " << item.object;
    }
    // As a press on a row does, until its release: the rows' refresh keeps
    // the selection.
    state().syncSuspended = 1;
  }
  int32_t RowOf(const LayoutItem& item) {
    for (PageRef on : {page[1], page[2], page[3]}) SetPageState(store(), on, kStateExpanded);
    RefreshRowList(dialog_, 0);
    RowNames();
    return FindRowOfItem(dialog_, item, 1, true);
  }
  LayoutItem LayerItem(PageRef on, const char* name) { return {on, Layer(on, name), 0, 0}; }
  std::string Drag(int32_t from, int32_t to, bool upper, uint32_t modifiers = 0, int32_t onItem = 0) {
    host::ListRowDrag drag;
    drag.palette = dialog_->id;
    drag.item = kPaletteListItem;
    drag.from = from;
    drag.to = to;
    drag.above = upper;
    drag.modifiers = modifiers;
    drag.onItem = onItem;
    return host::DragRowsInDialog(host_.host(), dialog_, drag);
  }
  size_t Steps() { return host_.host().undo().UndoStepCount(); }
};

TEST_F(RowDropTest, TheKeysChooseAmongWhatTheTargetAllows) {
  struct Case {
    uint32_t keys;
    uint32_t bits;
    bool objects;
    uint32_t mode;
  };
  const Case cases[] = {
      {kModifierControl, kCanMove, false, kDropNone},
      {kModifierControl, kCanMove | kCanCopy, false, kDropCopy},
      {kModifierAlt, kCanMove | kCanCopy, false, kDropNone},
      {kModifierAlt, kCanShare, false, kDropShare},
      {0, kCanMove | kCanCopy | kCanShare, false, kDropMove},
      {kModifierControl | kModifierAlt, kCanMove, false, kDropMove},
      {0, kCanCopy, false, kDropCopy},
      {0, kCanShare, false, kDropNone},
      {0, kCanCopy, true, kDropNone},
      {kModifierControl, kCanCopy, true, kDropCopy},
  };
  const LayoutItem layer = LayerItem(page[1], "Text A");
  const LayoutItem object{page[1], layer.layer, 0, NewObjectOn(layer.layer, kObjectRect)};
  for (const Case& c : cases) {
    Select({c.objects ? object : layer});
    ui().SetModifiers(c.keys);
    EXPECT_EQ(GetDropMode(dialog_, c.bits), c.mode) << c.keys << " " << c.bits << " " << c.objects;
  }
  ui().SetModifiers(0);
  EXPECT_EQ(DropCursor(layer, kDropCopy), kCursorCopy);
  EXPECT_EQ(DropCursor(layer, kDropMove), kCursorMove);
  EXPECT_EQ(DropCursor(layer, kDropShare), kCursorOperation);
  EXPECT_EQ(DropCursor(LayoutItem{}, kDropNone), kCursorRefused);
  EXPECT_EQ(DropCursor(layer, kDropNone), 5040);
}

TEST_F(RowDropTest, AMasterLayerMovedToAPageShowingTheMasterIsOnlyThere) {
  const LayerRef logo = Layer(master, "Logo");
  ASSERT_EQ(pages().SetLayerLocked(logo, 1), 0);
  ASSERT_EQ(pages().SetLayerPrintable(master, logo, 0), 0);
  ASSERT_EQ(GetLayerIndexOnPage(page[1], logo), 2);
  ASSERT_EQ(MoveLayerBetweenPages(logo, master, page[1], 5), 0);
  EXPECT_THAT(LayerNames(page[1]), ElementsAre("Background", "Text A", "Notes A", "Logo", "Guides")) << "at I - 1";
  EXPECT_FALSE(PageHasLayer(master, logo));
  EXPECT_FALSE(PageHasLayer(page[2], logo));
  EXPECT_FALSE(PageHasLayer(page[3], logo));
  EXPECT_EQ(pages().GetLayerLocked(logo), 1);
  EXPECT_EQ(pages().GetLayerPrintable(page[1], logo), 0);
  EXPECT_EQ(pages().GetLayerVisible(page[1], logo), 1);
}

TEST_F(RowDropTest, APageLayerMovedOntoTheMasterIsOnEveryPageShowingIt) {
  const LayerRef text = Layer(page[1], "Text A");
  ASSERT_EQ(pages().SetLayerVisible(page[1], text, 0), 0);
  ASSERT_EQ(MoveLayerBetweenPages(text, page[1], master, 2), 0);
  EXPECT_THAT(LayerNames(master), ElementsAre("Background", "Text A", "Logo"));
  for (PageRef on : {page[1], page[2], page[3]}) EXPECT_EQ(GetLayerIndexOnPage(on, text), 2) << on;
  EXPECT_EQ(pages().GetLayerVisible(master, text), 0) << "its visibility kept";
}

TEST_F(RowDropTest, LayersMovedFromBelowTheTargetEndAtItAndBelowIt) {
  Select({LayerItem(page[1], "Text A"), LayerItem(page[1], "Notes A")});
  ASSERT_EQ(MoveSelectedLayers(dialog_, page[1], 5), 0);
  EXPECT_THAT(LayerNames(page[1]), ElementsAre("Background", "Logo", "Guides", "Notes A", "Text A"));
  EXPECT_EQ(SelectionCount(dialog_), 2) << "both still selected, at their new places";
}

TEST_F(RowDropTest, ObjectsMovedUpInTheirLayerGoToTheTargetThenBelowIt) {
  const LayerRef text = Layer(page[1], "Text A");
  for (int k = 0; k < 5; ++k) NewObjectOn(text, kObjectRect);
  const std::vector<ObjectRef> o = Objects(text);
  ASSERT_EQ(o.size(), 6u);
  Select({{page[1], text, 0, o[1]}, {page[1], text, 0, o[2]}});
  ASSERT_EQ(MoveSelectedObjects(dialog_, page[1], text, 5), 0);
  EXPECT_THAT(Objects(text), ElementsAre(o[0], o[3], o[4], o[2], o[1], o[5]));
  // One that is no longer on its layer: -1 and nothing moved.
  Select({{page[1], text, 0, o[3]}});
  const ObjectPosition at{text, 2, 0};
  ASSERT_EQ(pages().RemoveObjectAt(&at), 0);
  EXPECT_EQ(MoveSelectedObjects(dialog_, page[1], text, 1), -1);
  Host().DisposeObject(o[3]);
}

TEST_F(RowDropTest, DroppedLayerRowsMoveToTheRowsPlace) {
  // Own layers at 3, 4 and 5 of Intro and two more on top: 2 + 5 own.
  pages().SetCurrentPage(page[1]);
  for (const char* name : {"D", "E"}) ASSERT_NE(pages().InsertLayer(name, pages().GetLayerCount(page[1]) + 1), -1);
  host_.host().undo().Clear();
  struct Case {
    bool upper;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {false, {"Background", "Logo", "Notes A", "Guides", "D", "Text A", "E"}},
      {true, {"Background", "Logo", "Notes A", "Guides", "D", "E", "Text A"}},
  };
  for (const Case& c : cases) {
    Select({LayerItem(page[1], "Text A")});
    // Text A at 3 on the lower or upper half of E at 7: 6 or 7.
    const int32_t row = RowOf(LayerItem(page[1], "E"));
    ASSERT_GT(row, 0);
    ASSERT_EQ(MoveDroppedRows(dialog_, row, c.upper), 0);
    EXPECT_EQ(LayerNames(page[1]), c.order) << c.upper;
    EXPECT_EQ(host_.host().undo().UndoText(), "Undo Drag");
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  }
  // Onto another page's row: on top of that page.
  Select({LayerItem(page[1], "Text A")});
  ASSERT_EQ(MoveDroppedRows(dialog_, RowOf({page[2], 0, 0, 0}), false), 0);
  EXPECT_EQ(LayerNames(page[2]).back(), "Text A");
}

TEST_F(RowDropTest, LayersCopiedOntoAPageRowGoInFrontOfAllItsLayers) {
  Select({LayerItem(page[1], "Notes A")});
  const int32_t before = pages().GetLayerCount(page[2]);
  ASSERT_EQ(CopySelectedLayers(dialog_, RowOf({page[2], 0, 0, 0}), false), 0);
  ASSERT_EQ(pages().GetLayerCount(page[2]), before + 1);
  EXPECT_EQ(LayerNames(page[2]).back(), "Notes A");
  EXPECT_TRUE(PageHasLayer(page[1], Layer(page[1], "Notes A"))) << "the original stays";
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Drag");
}

TEST_F(RowDropTest, ObjectsCopiedOnAnObjectRowsUpperHalfLandInFrontOfIt) {
  const LayerRef text = Layer(page[1], "Text A");
  for (int k = 0; k < 3; ++k) NewObjectOn(text, kObjectRect);
  const std::vector<ObjectRef> o = Objects(text);
  ASSERT_EQ(SetLayerState(store(), page[1], text, kStateExpanded), 0);
  Select({{page[1], text, 0, o[0]}, {page[1], text, 0, o[1]}, {page[1], text, 0, o[2]}});
  ASSERT_EQ(CopyDroppedObjects(dialog_, RowOf({page[1], text, 0, o[3]}), true), 0);
  const std::vector<ObjectRef> after = Objects(text);
  ASSERT_EQ(after.size(), 7u);
  EXPECT_THAT(std::vector<ObjectRef>(after.begin(), after.begin() + 4), ElementsAre(o[0], o[1], o[2], o[3]));
  ASSERT_EQ(SelectionCount(dialog_), 3);
  for (int32_t n = 1; n <= 3; ++n) {
    LayoutItem item{};
    GetSelectedItem(dialog_, n, &item);
    EXPECT_THAT(std::vector<ObjectRef>(after.begin() + 4, after.end()), ::testing::Contains(item.object));
  }
}

TEST_F(RowDropTest, SharingOntoItsOwnPageOrWithAMasterAddsNothing) {
  const LayerRef notes = Layer(page[1], "Notes A");
  Select({LayerItem(page[1], "Notes A")});
  const int32_t counts[] = {pages().GetLayerCount(master), pages().GetLayerCount(page[1])};
  ASSERT_EQ(ShareDroppedLayers(dialog_, RowOf({page[1], 0, 0, 0}), false), 0);
  Select({LayerItem(page[1], "Notes A")});
  ASSERT_EQ(ShareDroppedLayers(dialog_, RowOf({master, 0, 0, 0}), false), 0);
  EXPECT_EQ(pages().GetLayerCount(master), counts[0]);
  EXPECT_EQ(pages().GetLayerCount(page[1]), counts[1]);
  Select({LayerItem(master, "Logo")});
  ASSERT_EQ(ShareDroppedLayers(dialog_, RowOf({page[2], 0, 0, 0}), false), 0);
  EXPECT_EQ(GetLayerIndexOnPage(page[2], Layer(master, "Logo")), 2) << "only where the master shows it";
  // Onto another page: one layer on both.
  Select({LayerItem(page[1], "Notes A")});
  ASSERT_EQ(ShareDroppedLayers(dialog_, RowOf({page[3], 0, 0, 0}), false), 0);
  EXPECT_TRUE(PageHasLayer(page[3], notes));
  EXPECT_TRUE(PageHasLayer(page[1], notes));
}

// --- drags the host runs from a press on a row

TEST_F(RowDropTest, ADraggedLayerRowMovesWhereItIsLetGoAsOneStep) {
  const int32_t from = RowOf(LayerItem(page[1], "Text A"));
  const int32_t onto = RowOf(LayerItem(page[1], "Guides"));
  ASSERT_GT(from, 0);
  const size_t steps = Steps();
  EXPECT_EQ(Drag(from, onto, true), "");
  EXPECT_THAT(LayerNames(page[1]), ElementsAre("Background", "Logo", "Notes A", "Guides", "Text A"));
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(state().dragging, 0);
  EXPECT_EQ(state().dragRow, -1);
  EXPECT_EQ(state().clickTracker->state, kTrackIdle);
  // Back onto the row it started on: nothing.
  const int32_t again = RowOf(LayerItem(page[1], "Text A"));
  EXPECT_EQ(Drag(again, again, false), "");
  EXPECT_EQ(Steps(), steps + 1);
  // With the copy key, onto another page's row: a copy on top there.
  EXPECT_EQ(Drag(again, RowOf({page[2], 0, 0, 0}), false, kModifierControl), "");
  EXPECT_EQ(LayerNames(page[2]).back(), "Text A");
  EXPECT_EQ(GetLayerIndexOnPage(page[1], Layer(page[1], "Text A")), 5) << "the original stays";
}

TEST_F(RowDropTest, APageRowDraggedInFrontOfAnotherMovesThePageAndIsRecorded) {
  host_.host().actions().StartRecording();
  const size_t steps = Steps();
  EXPECT_EQ(Drag(RowOf({page[3], 0, 0, 0}), RowOf({page[1], 0, 0, 0}), true), "");
  EXPECT_EQ(pages().GetItem(kItemListPages, 1), page[3]);
  EXPECT_EQ(pages().GetItem(kItemListPages, 2), page[1]);
  // The press on the row went to its page (a Go To step), then the drop.
  EXPECT_EQ(Steps(), steps + 2);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Drag");
  ASSERT_FALSE(host_.host().actions().steps().empty());
  EXPECT_EQ(host_.host().actions().steps().back().actionId, 26382u);
  // Undone, the pages are in their order again.
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetItem(kItemListPages, 1), page[1]);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Go To");
  // A layer moved by a drag is recorded as the layer move.
  EXPECT_EQ(Drag(RowOf(LayerItem(page[1], "Text A")), RowOf({page[2], 0, 0, 0}), false), "");
  EXPECT_EQ(host_.host().actions().steps().back().actionId, 26380u);
  host_.host().actions().StopRecording();
}

TEST_F(RowDropTest, TheDocumentsObjectsLetGoOnARowGoToItsLayerOrAsCopiesToAPagesDropLayer) {
  SelectionService& selection = *host_.host().services().selection;
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  const ObjectRef object = pages().GetObjectByIndex(text, 1);
  pages().SetCurrentPage(page[1]);
  const int32_t notesRow = RowOf({page[1], notes, 0, 0}), bodyRow = RowOf({page[2], 0, 0, 0});
  ClearSelection(dialog_);
  DeselectAll(dialog_, true);
  ASSERT_EQ(selection.SelectObject(object, nullptr, 0, 0), 0);
  // With the copy key on Body's row: a copy on its drop layer, the object stays.
  const LayerRef drop = pages().GetPageDropLayer(page[2]);
  ASSERT_GT(drop, 0);
  const int32_t before = pages().GetObjectCount(drop);
  ui().SetModifiers(kModifierControl);
  bool taken = false;
  ASSERT_TRUE(ui().DropOnPaletteList(kPaletteListItem, bodyRow, &taken));
  ui().SetModifiers(0);
  EXPECT_EQ(pages().GetObjectCount(drop), before + 1);
  EXPECT_EQ(pages().GetObjectByIndex(text, 1), object);
  EXPECT_EQ(host_.host().globals().objectDragActive, 0) << "the drag is over";
  // Without it on a layer row: the object itself moves there, on top.
  ClearSelection(dialog_);
  ASSERT_EQ(selection.DeselectAll(), 0);
  ASSERT_EQ(selection.SelectObject(object, nullptr, 0, 0), 0);
  ASSERT_TRUE(ui().DropOnPaletteList(kPaletteListItem, notesRow, &taken));
  EXPECT_EQ(pages().GetObjectCount(text), 0);
  EXPECT_EQ(pages().GetObjectByIndex(notes, pages().GetObjectCount(notes)), object);
  // A locked layer takes nothing.
  ASSERT_EQ(pages().SetLayerLocked(text, 1), 0);
  ASSERT_TRUE(ui().DropOnPaletteList(kPaletteListItem, RowOf({page[1], text, 0, 0}), &taken));
  EXPECT_EQ(pages().GetObjectCount(text), 0);
}

// With no memory for the sorted page rows a page drop moves nothing and
// leaves no empty "Undo Drag" behind; with memory it moves as one step.
TEST_F(RowDropTest, APageDropWithoutMemoryMovesNothingAndNamesNoStep) {
  host::Undo& undo = host_.host().undo();
  const std::vector<PageRef> order = {pages().GetPageByIndex(2), pages().GetPageByIndex(3), pages().GetPageByIndex(4)};
  const int32_t endRow = RowOf({page[3], 0, 0, 0});
  Select({{page[1], 0, 0, 0}});
  const size_t steps = undo.UndoStepCount();
  host::Memory& memory = host_.host().memory();
  const uint64_t limit = memory.limit();
  memory.SetLimit(memory.liveBytes());
  EXPECT_EQ(MoveDroppedRows(dialog_, endRow, false), kResultOutOfMemory);
  memory.SetLimit(limit);
  EXPECT_EQ((std::vector<PageRef>{pages().GetPageByIndex(2), pages().GetPageByIndex(3), pages().GetPageByIndex(4)}),
            order);
  EXPECT_EQ(undo.UndoStepCount(), steps);
  ASSERT_EQ(MoveDroppedRows(dialog_, endRow, false), 0);
  EXPECT_EQ(pages().GetPageByIndex(4), page[1]);
  EXPECT_EQ(undo.UndoText(), "Undo Drag");
}

// Asked whether it takes the document's objects, the list says yes only
// over a row and only while objects are being dragged; a selection let go
// where it does not is left where it was.
TEST_F(RowDropTest, TheListTakesDocumentObjectsOnlyOverARow) {
  const int32_t row = RowOf({page[2], 0, 0, 0});
  Rect16 cell{};
  procs().GetListRowRect(dialog_, kPaletteListItem, row, &cell);
  Rect16 list{};
  procs().GetDialogItemRect(dialog_, kPaletteListItem, &list);
  struct Case {
    Point16 point;
    bool dragging, taken;
  };
  const Point16 onRow{int16_t((cell.top + cell.bottom) / 2), int16_t((cell.left + cell.right) / 2)};
  const Point16 offRows{int16_t(list.top - 4), onRow.h};
  ASSERT_EQ(procs().GetListCellAtPoint(dialog_, kPaletteListItem, offRows.h, offRows.v), 0) << "above the rows";
  for (const Case& c : {Case{onRow, true, true}, Case{onRow, false, false}, Case{offRows, true, false}}) {
    host_.host().globals().objectDragActive = c.dragging ? 1 : 0;
    PaletteDropQueryRecord query{0, c.point, {}, 0};
    LayoutPaletteProc(dialog_, kPaletteListItem, TM_PALETTE_DROP_QUERY, &query);
    EXPECT_EQ(query.accept == 1, c.taken) << c.point.v << " dragging " << c.dragging;
  }
  host_.host().globals().objectDragActive = 0;
}

TEST_F(RowDropTest, RowsWhoseItemsWentDuringTheDragAreNotDropped) {
  const LayerRef notes = Layer(page[1], "Notes A");
  const int32_t from = RowOf({page[1], notes, 0, 0}), onto = RowOf({page[2], 0, 0, 0});
  Select({{page[1], notes, 0, 0}});
  state().dragging = int16_t(from);
  *state().clickTracker = {kTrackOverTarget, kTrackRows};
  ASSERT_EQ(pages().RemoveLayer(page[1], notes), 0);
  const int32_t bodyLayers = pages().GetLayerCount(page[2]);
  ListRowRecord drop{};
  drop.row = onto;
  Host().GetListRowRect(dialog_, kPaletteListItem, onto, &drop.rect);
  drop.point.v = int16_t(drop.rect.bottom - 2);
  RowDrop(dialog_, drop);
  EXPECT_EQ(pages().GetLayerCount(page[2]), bodyLayers) << "the layer gone meanwhile is not dropped";
  EXPECT_EQ(state().clickTracker->state, kTrackIdle);
  // A target row whose page went takes nothing either.
  Select({LayerItem(page[1], "Text A")});
  state().dragging = int16_t(RowOf(LayerItem(page[1], "Text A")));
  *state().clickTracker = {kTrackOverTarget, kTrackRows};
  const int32_t endRow = RowOf({page[3], 0, 0, 0});
  ASSERT_EQ(pages().DeletePages(pages().GetPageIndex(page[3]), 1), 0);
  drop.row = endRow;
  RowDrop(dialog_, drop);
  EXPECT_TRUE(PageHasLayer(page[1], Layer(page[1], "Text A")));
}

TEST_F(RowDropTest, TwoLayersAndAPageAreNotDragged) {
  Select({LayerItem(page[1], "Text A"), LayerItem(page[1], "Notes A")});
  // A page among them, as a chooser's selection may hold.
  ASSERT_EQ(InsertSelectedItem(state().selection, {page[2], 0, 0, 0}, 2), 0);
  ListDragRecord start{};
  start.row = RowOf(LayerItem(page[1], "Text A"));
  state().clickTracker->state = kTrackPressed;
  EXPECT_EQ(StartRowDrag(dialog_, start), 0);
  EXPECT_EQ(state().dragging, 0);
}

TEST_F(RowDropTest, TheTrashTakesWhatMayGoAndRefusesALockedLayer) {
  const LayerRef notes = Layer(page[1], "Notes A");
  ASSERT_EQ(pages().SetLayerLocked(notes, 1), 0);
  const int32_t row = RowOf({page[1], notes, 0, 0});
  EXPECT_EQ(Drag(row, row, true, 0, kItemTrash), "");
  EXPECT_TRUE(PageHasLayer(page[1], notes));
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown()[0].message,
            "Could not perform deletion because some objects or layers are locked.");
  EXPECT_EQ(state().trashHighlighted, 0u);
  const LayerRef text = Layer(page[1], "Text A");
  const int32_t textRow = RowOf({page[1], text, 0, 0});
  EXPECT_EQ(Drag(textRow, textRow, true, 0, kItemTrash), "");
  EXPECT_FALSE(PageHasLayer(page[1], text));
  EXPECT_EQ(host_.host().alerts().shown().size(), 1u);
  // The document's objects over the trash: no drag of rows runs.
  Select({{page[1], notes, 0, pages().GetObjectByIndex(notes, 1)}});
  host_.host().globals().objectDragActive = 1;
  TrashDragEnter(dialog_);
  TrashDrop(dialog_);
  host_.host().globals().objectDragActive = 0;
  EXPECT_EQ(state().trashHighlighted, 0u);
  EXPECT_EQ(pages().GetObjectCount(notes), 1);
}

TEST_F(RowDropTest, ALayerDraggedOverACollapsedPageOpensItButNotUnderAMasterRow) {
  Select({LayerItem(page[1], "Text A")});
  ASSERT_EQ(SetPageState(store(), page[2], kStateCollapsed), 0);
  RefreshRowList(dialog_, 0);
  *state().clickTracker = {kTrackOverTarget, kTrackRows};
  ListRowRecord over{};
  over.row = RowOf({page[2], 0, 0, 0});
  Host().GetListRowRect(dialog_, kPaletteListItem, over.row, &over.rect);
  over.point.v = int16_t(over.rect.bottom - 2);
  RowDragOver(dialog_, over);
  int32_t open = 0;
  ASSERT_EQ(GetPageState(store(), page[2], &open), 0);
  EXPECT_EQ(open, kStateExpanded);
  EXPECT_EQ(state().dragRow, over.row);
  EXPECT_EQ(state().dragFlag, 0u);
  // The master shown under a page is no page of its own to open.
  ASSERT_EQ(SetMasterState(store(), page[3], kStateExpanded), 0);
  ASSERT_EQ(SetPageState(store(), master, kStateCollapsed), 0);
  over.row = RowOf({master, 0, page[3], 0});
  ASSERT_GT(over.row, 0);
  Host().GetListRowRect(dialog_, kPaletteListItem, over.row, &over.rect);
  RowDragOver(dialog_, over);
  ASSERT_EQ(GetPageState(store(), master, &open), 0);
  EXPECT_EQ(open, kStateCollapsed);
}

TEST_F(RowDropTest, RestingAtTheListsEdgeScrollsAfterASecondThenEveryTick) {
  PageRef first = kNoRef;
  ASSERT_EQ(pages().InsertPages(pages().CountItems(kItemListPages), 1, 26, 1, &first), 0);
  for (PageRef on : {page[1], page[2], page[3]}) ASSERT_EQ(SetPageState(store(), on, kStateCollapsed), 0);
  RefreshRowList(dialog_, 0);
  ASSERT_EQ(state().rowCount, 30);
  Rect16 list{};
  Host().GetDialogItemRect(dialog_, kPaletteListItem, &list);
  const Rect16 ten{list.top, list.left, int16_t(list.top + 10 * 18), list.right};
  Host().MoveDialogItem(dialog_, kPaletteListItem, &ten);
  Host().SetListTopRow(dialog_, kPaletteListItem, 1);
  *state().clickTracker = {kTrackOverTarget, kTrackRows};
  uint64_t now = 0;
  host_.host().messages().SetClock([&] { return now; });
  auto tick = [&](int32_t row, uint64_t at) {
    now = at;
    ListRowRecord record{};
    record.row = row;
    Host().GetListRowRect(dialog_, kPaletteListItem, row, &record.rect);
    record.point.v = int16_t(record.rect.bottom - 2);
    AutoScrollTick(dialog_, record);
    return Host().GetListTopRow(dialog_, kPaletteListItem);
  };
  EXPECT_EQ(tick(10, 0), 1);
  EXPECT_EQ(tick(10, 500), 1);
  EXPECT_EQ(tick(10, 1000), 1) << "a second is not more than one";
  EXPECT_EQ(tick(10, 1100), 1) << "the scrolling begins with the next tick";
  EXPECT_EQ(tick(10, 1200), 2);
  EXPECT_EQ(state().dragRow, 11) << "the pointer is over the row that came under it";
  EXPECT_EQ(tick(11, 1300), 3) << "a row a tick";
  EXPECT_EQ(tick(9, 1400), 3) << "away from the edge it stops";
  EXPECT_EQ(tick(12, 1500), 3) << "back at the edge: the next tick goes on, without a new wait";
  EXPECT_EQ(tick(12, 1600), 4);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
