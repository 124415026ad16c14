// The palette window: presses and releases on rows (activation and the
// window's selection), the plus and minus boxes, the palette menu's
// enabling, the window's set-up, buttons, search and closing.
#include <gmock/gmock.h>

#include <array>

#include "host/alerts.h"
#include "host/messages.h"
#include "host/undo.h"
#include "layout_actions.h"
#include "palette/expansion_store.h"
#include "palette/onion_skin.h"
#include "palette/palette_menu.h"
#include "palette/palette_window.h"
#include "palette/row_cells.h"
#include "palette/row_clicks.h"
#include "palette/row_pictures.h"
#include "palette_fixture.h"
#include "sdk/fourcc.h"
#include "sdk/services/document_service.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAre;

int gRedraws = 0;
void CountRedraw() { ++gRedraws; }

class PaletteWindowTest : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    DocumentService& document = *host_.host().services().document;
    redraw_ = document.RedrawDocument;
    document.RedrawDocument = &CountRedraw;
    gRedraws = 0;
  }
  void TearDown() override {
    host_.host().services().document->RedrawDocument = redraw_;
    PaletteTest::TearDown();
  }
  int32_t RowOf(const LayoutItem& item) {
    RefreshRowList(dialog_, 0);
    RowNames();
    return FindRowOfItem(dialog_, item, 1, true);
  }
  void Expand(PageRef on) {
    ASSERT_EQ(SetPageState(store(), on, kStateExpanded), 0);
    RefreshRowList(dialog_, 0);
    RowNames();
  }
  void Click(int32_t row, int16_t modifiers = 0) {
    PressRow(dialog_, row, modifiers);
    ReleaseRow(dialog_, row);
  }
  std::vector<int32_t> SelectedRows() {
    std::vector<int32_t> rows;
    for (int32_t n = 1; n <= SelectionCount(dialog_); ++n) rows.push_back(GetSelectedItem(dialog_, n, nullptr));
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  size_t Steps() { return host_.host().undo().UndoStepCount(); }
  // Page rows enough for ranges: pages added after the last.
  void AddPages(int32_t count) {
    PageRef first = kNoRef;
    ASSERT_EQ(pages().InsertPages(pages().CountItems(kItemListPages), 1, count, 1, &first), 0);
    RowNames();
  }

  void (*redraw_)() = nullptr;
};

// --- presses on rows

TEST_F(PaletteWindowTest, APressOnAHiddenLayerOfAnotherPageActivatesItAsOneStep) {
  Expand(page[2]);
  const LayerRef text = Layer(page[2], "Text B");
  ASSERT_EQ(pages().SetLayerVisible(page[2], text, 0), 0);
  const int32_t row = RowOf({page[2], text, 0, 0});
  ASSERT_GT(row, 0);
  const size_t before = Steps();
  Click(row);
  EXPECT_EQ(pages().GetCurrentPage(), page[2]);
  EXPECT_EQ(pages().GetCurrentLayer(), text);
  EXPECT_EQ(pages().GetLayerVisible(page[2], text), 1);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Activate Layer");
  EXPECT_GT(gRedraws, 0);
  EXPECT_THAT(SelectedRows(), ElementsAre(row));
  EXPECT_EQ(state().currentItem, (LayoutItem{page[2], text, 0, 0}));

  // The current layer again: the selection only.
  gRedraws = 0;
  Click(row);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(gRedraws, 0);
  EXPECT_THAT(SelectedRows(), ElementsAre(row));
}

int32_t WaitingHook(uint32_t, void*) { return 0; }

// While objects are edited in place (an edit hook waits), the current page
// and layer cannot be locked, by click or by replay; another layer can.
TEST_F(PaletteWindowTest, TheCurrentPageAndLayerAreNotLockedDuringAnEditInPlace) {
  Expand(page[2]);
  ASSERT_EQ(pages().GoToPage(page[2]), 0);
  const LayerRef text = Layer(page[2], "Text B");
  const LayerRef notes = Layer(page[2], "Shared notes");
  ASSERT_EQ(pages().SetCurrentLayer(text), 0);
  ASSERT_EQ(procs().InstallToolEventHook(&WaitingHook), 1);
  struct Case {
    LayoutItem item;
    bool refused;
  };
  for (const Case c :
       {Case{{page[2], 0, 0, 0}, true}, Case{{page[2], text, 0, 0}, true}, Case{{page[2], notes, 0, 0}, false}}) {
    const int32_t row = RowOf(c.item);
    ASSERT_GT(row, 0);
    const size_t alerts = host_.host().alerts().shown().size();
    ListRowRecord click{row, 0, {0, 0}, 0, {0, 0, 0, 0}};
    RowPictureClick(dialog_, click, kPartLocked);
    const LayerRef layer = c.item.layer != 0 ? c.item.layer : text;
    EXPECT_EQ(pages().GetLayerLocked(layer), c.refused ? 0 : 1) << row;
    EXPECT_EQ(host_.host().alerts().shown().size(), alerts + (c.refused ? 1 : 0)) << row;
  }
  EXPECT_THAT(host_.host().alerts().shown().front().message, ::testing::HasSubstr("edit mode"));
  for (const uint32_t id : {kSetLayerLockActionId, kSetPageLockActionId}) {
    FlagAction lock(id, 1);
    EXPECT_EQ(lock.CanRun(), 0) << "a recorded lock cannot run now: " << id;
  }
  procs().RemoveToolEventHook(&WaitingHook);
  FlagAction lock(kSetLayerLockActionId, 1);
  EXPECT_EQ(lock.CanRun(), 1);
}

// What a listener heard of locks: the code and the object.
std::vector<std::pair<uint32_t, ObjectRef>> gHeardLocks;
int32_t HearLock(ProcRecord*, int32_t, uint32_t code, void* data) {
  gHeardLocks.emplace_back(code, data != nullptr ? *static_cast<const ObjectRef*>(data) : kNoObject);
  return 1;
}

// A lock or unlock of an object's row is heard by every listener, with the
// object.
TEST_F(PaletteWindowTest, LockingAnObjectsRowTellsTheListenersWhichObject) {
  Expand(page[2]);
  const LayerRef text = Layer(page[2], "Text B");
  const ObjectRef object = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(kObjectRect, object), 0);
  ObjectPosition top{text, 1, 0};
  ASSERT_EQ(pages().InsertObjectAt(&top, object), 0);
  ASSERT_EQ(SetLayerState(store(), page[2], text, kStateExpanded), 0);
  const int32_t row = RowOf({page[2], text, 0, object});
  ASSERT_GT(row, 0);
  gHeardLocks.clear();
  Listener* listener = procs().NewListenerWithHandler(&HearLock, 0);
  ASSERT_EQ(procs().ListenForMessage(TM_NOTIFY_OBJECT_LOCKED, listener), 1);
  ASSERT_EQ(procs().ListenForMessage(TM_NOTIFY_OBJECT_UNLOCKED, listener), 1);
  ListRowRecord click{row, 0, {0, 0}, 0, {0, 0, 0, 0}};
  RowPictureClick(dialog_, click, kPartLocked);
  EXPECT_NE(procs().GetObjectFlags(object) & kObjectLocked, 0u);
  RowPictureClick(dialog_, click, kPartLocked);
  EXPECT_EQ(procs().GetObjectFlags(object) & kObjectLocked, 0u);
  EXPECT_THAT(gHeardLocks,
              ElementsAre(std::pair{TM_NOTIFY_OBJECT_LOCKED, object}, std::pair{TM_NOTIFY_OBJECT_UNLOCKED, object}));
  procs().StopListeningForMessage(TM_NOTIFY_OBJECT_LOCKED, listener);
  procs().StopListeningForMessage(TM_NOTIFY_OBJECT_UNLOCKED, listener);
  procs().DisposeProcRecord(listener);
}

TEST_F(PaletteWindowTest, APressOnAPageRowGoesThereShowingAHiddenPageFirst) {
  for (int32_t k = 1; k <= pages().GetLayerCount(page[3]); ++k)
    pages().SetLayerVisible(page[3], pages().GetLayerByIndex(page[3], k), 0);
  const size_t before = Steps();
  Click(RowOf({page[1], 0, 0, 0}));
  EXPECT_EQ(Steps(), before) << "the current page's row";
  const int32_t end = RowOf({page[3], 0, 0, 0});
  ASSERT_EQ(GetRow(dialog_, end).visible, 0u);
  Click(end);
  EXPECT_EQ(pages().GetCurrentPage(), page[3]);
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Go To");
  EXPECT_EQ(pages().GetLayerVisible(page[3], Layer(page[3], "Text C")), 1);
  EXPECT_THAT(SelectedRows(), ElementsAre(end));
}

TEST_F(PaletteWindowTest, RangesTogglesAndTheReleaseThatNarrows) {
  AddPages(4);  // eight page-level rows
  RowOf({page[1], 0, 0, 0});
  ClearSelection(dialog_);
  state().anchorRow = 3;
  PressRow(dialog_, 7, kClickExtendRange);
  ReleaseRow(dialog_, 7);
  EXPECT_THAT(SelectedRows(), ElementsAre(3, 4, 5, 6, 7));
  EXPECT_EQ(pages().GetCurrentPage(), page[1]) << "a modified press activates nothing";

  ClearSelection(dialog_);
  state().anchorRow = 0;
  Click(4, kClickExtendRange);
  EXPECT_THAT(SelectedRows(), ElementsAre(1, 2, 3, 4));

  // Control adds a row; pressed and let go again on a selected row it goes.
  Click(6, kClickToggleRow);
  EXPECT_THAT(SelectedRows(), ElementsAre(1, 2, 3, 4, 6));
  Click(2, kClickToggleRow);
  EXPECT_THAT(SelectedRows(), ElementsAre(1, 3, 4, 6));

  // A drag of the rows keeps them all; a plain click keeps only its row.
  PressRow(dialog_, 3, 0);
  state().clickTracker->mode = 1;
  ReleaseRow(dialog_, 3);
  EXPECT_THAT(SelectedRows(), ElementsAre(1, 3, 4, 6));
  Click(4);
  EXPECT_THAT(SelectedRows(), ElementsAre(4));
}

TEST_F(PaletteWindowTest, TheChooserOnlySelects) {
  state().mode = kKindPage;
  const size_t before = Steps();
  const int32_t row = RowOf({page[3], 0, 0, 0});
  Click(row);
  EXPECT_EQ(pages().GetCurrentPage(), page[1]);
  EXPECT_EQ(Steps(), before);
  EXPECT_THAT(SelectedRows(), ElementsAre(row));
}

TEST_F(PaletteWindowTest, AFailedActivationIsShownAndChangesNothing) {
  Expand(page[2]);
  const LayerRef text = Layer(page[2], "Text B");
  const int32_t row = RowOf({page[2], text, 0, 0});
  Click(RowOf({page[1], 0, 0, 0}));
  const LayoutItem current = state().currentItem;
  const std::vector<int32_t> selected = SelectedRows();
  PageService& service = pages();
  const auto activate = service.ActivateLayer;
  service.ActivateLayer = [](LayerRef) { return int32_t(kResultOutOfMemory); };
  const size_t before = Steps();
  Click(row);
  service.ActivateLayer = activate;
  EXPECT_EQ(state().currentItem, current);
  EXPECT_EQ(SelectedRows(), selected);
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(pages().GetCurrentPage(), page[1]);
  ASSERT_FALSE(host_.host().alerts().shown().empty());
  EXPECT_EQ(host_.host().alerts().shown().back().error, kResultOutOfMemory);
  EXPECT_THAT(host_.host().alerts().shown().back().message, ::testing::HasSubstr("activate layer"));
  EXPECT_FALSE(host_.host().undo().InGroup()) << "the undo group was closed with the error";
  // The same press once the host agrees works.
  Click(row);
  EXPECT_EQ(pages().GetCurrentPage(), page[2]);
  EXPECT_EQ(pages().GetCurrentLayer(), text);
  EXPECT_FALSE(host_.host().undo().InGroup());
}

TEST_F(PaletteWindowTest, RowsThatAreGoneBeep) {
  Expand(page[2]);
  const LayerRef text = Layer(page[2], "Text B");
  const int32_t row = RowOf({page[2], text, 0, 0});
  const size_t beeps = host_.host().alerts().beepCount();
  Click(state().rowCount + 1);
  ASSERT_EQ(pages().RemoveLayer(page[2], text), 0);
  Click(row);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 2);
  EXPECT_EQ(pages().GetCurrentPage(), page[1]);
  EXPECT_EQ(SelectionCount(dialog_), 1) << "the current page's row only";
}

TEST_F(PaletteWindowTest, ObjectsChooseTheirSelectionTool) {
  const auto noop = [](PaletteTool*, uint32_t, void*) -> int32_t { return 0; };
  PaletteTool* arrow = procs().RegisterPaletteTool(0, 0, 0, 1, tool_, FourCC("ARRW"), 0, 0, noop);
  PaletteTool* direct = procs().RegisterPaletteTool(0, 0, 0, 1, tool_, FourCC("DARW"), 0, 0, noop);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(direct, nullptr);
  GroupService& groups = *host_.host().services().group;
  const LayerRef text = Layer(page[1], "Text A");
  const ObjectRef inner = NewObjectOn(text, kObjectRect, "inner");
  ObjectPosition at{};
  ASSERT_NE(pages().FindObjectLayer(page[1], inner, &at), 0);
  pages().RemoveObjectAt(&at);
  const ObjectRef group = groups.NewGroup();
  ASSERT_EQ(groups.InsertChild(group, inner, -1), 0);
  ObjectPosition top{text, pages().GetObjectCount(text) + 1, 0};
  ASSERT_EQ(pages().InsertObjectAt(&top, group), 0);
  Expand(page[1]);
  ASSERT_EQ(SetLayerState(store(), page[1], text, kStateExpanded), 0);
  ASSERT_EQ(SetObjectState(store(), page[1], group, kStateExpanded), 0);
  Click(RowOf({page[1], text, 0, group}));
  EXPECT_EQ(procs().GetCurrentPaletteTool(), arrow);
  Click(RowOf({page[1], text, 0, inner}));
  EXPECT_EQ(procs().GetCurrentPaletteTool(), direct);
}

// --- plus and minus boxes

TEST_F(PaletteWindowTest, ThePlusAndMinusBoxes) {
  const LayerRef text = Layer(page[1], "Text A");
  Expand(page[1]);
  ASSERT_EQ(SetLayerState(store(), page[1], text, kStateExpanded), 0);
  RefreshRowList(dialog_, 0);
  const std::vector<std::string> open = RowNames();
  const int32_t intro = RowOf({page[1], 0, 0, 0});
  EXPECT_EQ(ToggleRowExpansion(dialog_, intro, 0), 0);
  EXPECT_EQ(state().rowCount, 4) << "collapsed: the four page-level rows";
  EXPECT_EQ(ToggleRowExpansion(dialog_, intro, 0), 0);
  EXPECT_EQ(RowNames(), open) << "the layer keeps its own state";

  // With 0x20 every page follows the row's new state.
  EXPECT_EQ(ToggleRowExpansion(dialog_, intro, kClickSiblings), 0);
  EXPECT_EQ(state().rowCount, 4);
  EXPECT_EQ(ToggleRowExpansion(dialog_, RowOf({page[2], 0, 0, 0}), kClickSiblings), 0);
  for (PageRef each : {master, page[1], page[2], page[3]}) {
    int32_t value = 0;
    GetPageState(store(), each, &value);
    EXPECT_EQ(value, kStateExpanded);
  }

  // With 0x1000 on a page each of its layers with objects flips; the page stays.
  int32_t notes = 0, textState = 0, pageState = 0;
  const LayerRef notesLayer = Layer(page[1], "Notes A");
  ASSERT_EQ(ToggleRowExpansion(dialog_, RowOf({page[1], 0, 0, 0}), kClickToggleRow), 0);
  GetLayerState(store(), page[1], text, &textState);
  GetLayerState(store(), page[1], notesLayer, &notes);
  GetPageState(store(), page[1], &pageState);
  EXPECT_EQ(textState, kStateCollapsed);
  EXPECT_EQ(notes, kStateExpanded);
  EXPECT_EQ(pageState, kStateExpanded);

  // With 0x20 on a layer every layer of its page that holds objects follows.
  ASSERT_EQ(ToggleRowExpansion(dialog_, RowOf({page[1], text, 0, 0}), kClickSiblings), 0);
  GetLayerState(store(), page[1], text, &textState);
  GetLayerState(store(), page[1], notesLayer, &notes);
  EXPECT_EQ(textState, kStateExpanded);
  EXPECT_EQ(notes, kStateExpanded);
}

TEST_F(PaletteWindowTest, OneMasterOpenUnderOnePageAndClosedUnderAnother) {
  Expand(page[1]);
  Expand(page[2]);
  ASSERT_EQ(ToggleRowExpansion(dialog_, RowOf({master, 0, page[1], 0}), 0), 0);
  int32_t under1 = 0, under2 = 0;
  GetMasterState(store(), page[1], &under1);
  GetMasterState(store(), page[2], &under2);
  EXPECT_EQ(under1, kStateExpanded);
  EXPECT_NE(under2, kStateExpanded);
  EXPECT_GT(RowOf({master, pages().GetLayerByIndex(master, 1), page[1], 0}), 0);
  EXPECT_EQ(RowOf({master, pages().GetLayerByIndex(master, 1), page[2], 0}), 0);
}

// --- the window

TEST_F(PaletteWindowTest, TheOnionSkinButtonShowsInAnimationsOnly) {
  EXPECT_EQ(procs().IsDialogItemVisible(dialog_, kItemOnionSkin), 1) << "the sample is an animation";
  EXPECT_EQ(procs().IsDialogItemVisible(dialog_, kItemSelect), 0);
  EXPECT_EQ(procs().IsDialogItemVisible(dialog_, kItemCancel), 0);
  for (int32_t type : {kLayoutSlides, kLayoutPages, kLayoutSheets}) {
    SetLayoutType(type, 0);
    OnLayoutDocumentChanged(dialog_, nullptr);
    EXPECT_EQ(procs().IsDialogItemVisible(dialog_, kItemOnionSkin), 0) << "layout type " << type;
  }
  SetLayoutType(kLayoutSlides, 1);
  OnLayoutDocumentChanged(dialog_, nullptr);
  EXPECT_EQ(procs().IsDialogItemVisible(dialog_, kItemOnionSkin), 1);
}

// The button's menu writes the document's range, and the rows mark the
// frames of the range the host kept; the custom entry opens on the range
// there is, and its Cancel writes nothing.
TEST_F(PaletteWindowTest, TheOnionSkinMenuSetsTheDocumentsRangeAndTheRowsMarkItsFrames) {
  DocumentService& document = *host_.host().services().document;
  ASSERT_EQ(pages().SetCurrentPage(page[2]), 0);
  RefreshRowList(dialog_, 0);
  const auto choose = [&](const char* entry) {
    host::UserAction click(host::UserAction::Kind::kItemPointer, kItemOnionSkin);
    click.value = 3;
    click.path = {{5, 5}};
    ui().script().Queue(click);
    ui().script().ChoosePopupItem(entry);
  };
  const auto range = [&] {
    int32_t mode = -1;
    int16_t before = -1, after = -1;
    document.GetOnionSkinRange(&mode, &before, &after);
    return std::array<int32_t, 3>{mode, before, after};
  };
  const auto marked = [&] {
    std::vector<PageRef> frames;
    for (PageRef p : {page[1], page[2], page[3]})
      if (GetRow(dialog_, RowOf({p, 0, 0, 0})).onionSkin != 0) frames.push_back(p);
    return frames;
  };
  struct Case {
    const char* entry;
    std::array<int32_t, 3> range;
    std::vector<PageRef> marked;
  };
  const Case cases[] = {{"Next Frame", {1, 0, 1}, {page[3]}},
                        {"Previous Frame", {1, 1, 0}, {page[1]}},
                        {"Next && Previous Frame", {1, 1, 1}, {page[1], page[3]}},
                        {"No Onion Skinning", {0, 0, 0}, {}}};
  for (const Case& c : cases) {
    choose(c.entry);
    ui().AnswerInPalette(dialog_);
    EXPECT_EQ(range(), c.range) << c.entry;
    EXPECT_EQ(marked(), c.marked) << c.entry;
    EXPECT_EQ(state().onionSkinButtonState, uint32_t(kButtonOver)) << "no button is left held";
  }
  ASSERT_EQ(document.SetOnionSkinRange(1, 2, 3), 0);
  choose("Custom...");
  ui().script().PressItem(1);
  ui().AnswerInPalette(dialog_);
  ASSERT_FALSE(ui().shownDialogs().empty());
  EXPECT_EQ(ui().shownDialogs().back().id, kOnionSkinRangeDialogId);
  EXPECT_EQ(range(), (std::array<int32_t, 3>{1, 2, 3})) << "OK on the numbers shown keeps them";
  choose("Custom...");
  ui().script().SetValue(kOnionSkinPreviousItem, 4).SetValue(kOnionSkinNextItem, 0).PressItem(2);
  ui().AnswerInPalette(dialog_);
  EXPECT_EQ(range(), (std::array<int32_t, 3>{1, 2, 3})) << "Cancel writes nothing";
  choose("Custom...");
  ui().script().SetValue(kOnionSkinPreviousItem, 4).SetValue(kOnionSkinNextItem, 0).PressItem(1);
  ui().AnswerInPalette(dialog_);
  EXPECT_EQ(range(), (std::array<int32_t, 3>{1, 4, 0}));
  EXPECT_EQ(marked(), std::vector<PageRef>{page[1]}) << "as far back as there are frames";
}

TEST_F(PaletteWindowTest, APictureButtonActsOnlyWhenLetGoWhereItWasPressed) {
  // A release that counts adds one page at the end, one that left the
  // button adds none; the New Layer button adds one layer on top.
  auto drag = [&](int32_t item, std::vector<std::array<double, 2>> path) {
    host::UserAction action(host::UserAction::Kind::kItemPointer, item);
    action.value = 3;
    action.path = std::move(path);
    ui().script().Queue(action);
    ui().AnswerInPalette(dialog_);
    EXPECT_EQ(item == kItemNewPage ? state().newPageButtonState : state().newLayerButtonState, uint32_t(kButtonOver))
        << "the pointer is over it";
  };
  const int32_t count = pages().CountItems(kItemListPages);
  drag(kItemNewPage, {{5, 5}, {60, 5}, {5, 5}});
  EXPECT_EQ(pages().CountItems(kItemListPages), count) << "out and back in: nothing";
  drag(kItemNewPage, {{5, 5}, {8, 6}});
  ASSERT_EQ(pages().CountItems(kItemListPages), count + 1);
  const PageRef added = pages().GetItem(kItemListPages, count + 1);
  EXPECT_EQ(pages().GetCurrentPage(), added);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo New Item");
  const int32_t layers = pages().GetLayerCount(added);
  drag(kItemNewLayer, {{5, 5}, {6, 6}});
  EXPECT_EQ(pages().GetLayerCount(added), layers + 1);
  EXPECT_EQ(pages().GetCurrentLayer(), pages().GetLayerByIndex(added, layers + 1));
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo New Layer");
}

// The item for a new row of the selected kind: a layer when layers are
// selected, a page-level item when pages are, nothing for objects.
TEST_F(PaletteWindowTest, TheNewRowItemAddsARowOfTheSelectedKind) {
  constexpr int32_t kNewRowItem = 200;
  Expand(page[1]);
  pages().SetCurrentPage(page[1]);
  Click(RowOf({page[1], Layer(page[1], "Text A"), 0, 0}));
  const int32_t layers = pages().GetLayerCount(page[1]), items = pages().CountItems(kItemListPages);
  LayoutPaletteProc(dialog_, kNewRowItem, TM_DIALOG_ITEM_HIT, nullptr);
  EXPECT_EQ(pages().GetLayerCount(page[1]), layers + 1);
  EXPECT_EQ(pages().CountItems(kItemListPages), items);
  Click(RowOf({page[2], 0, 0, 0}));
  LayoutPaletteProc(dialog_, kNewRowItem, TM_DIALOG_ITEM_HIT, nullptr);
  EXPECT_EQ(pages().CountItems(kItemListPages), items + 1);
  const ObjectRef object = pages().GetObjectByIndex(Layer(page[1], "Text A"), 1);
  Expand(page[1]);
  ASSERT_EQ(SetLayerState(store(), page[1], Layer(page[1], "Text A"), kStateExpanded), 0);
  Click(RowOf({page[1], Layer(page[1], "Text A"), 0, object}));
  LayoutPaletteProc(dialog_, kNewRowItem, TM_DIALOG_ITEM_HIT, nullptr);
  EXPECT_EQ(pages().CountItems(kItemListPages), items + 1);
  EXPECT_EQ(pages().GetLayerCount(page[1]), layers + 1);
}

TEST_F(PaletteWindowTest, TheChooserIsTitledByWhatItOffersAndHandsBackTheChoice) {
  ItemChoiceRecord frames{kKindPage, nullptr, -1};
  ui().script().ClickRow(kPaletteListItem, 3).PressItem(kItemSelect);
  EXPECT_EQ(RunLayoutDialog(kPaletteDialogId, &LayoutPaletteProc, &frames, ""), 1);
  ASSERT_FALSE(ui().shownDialogs().empty());
  const host::ShownDialog& shown = ui().shownDialogs().back();
  EXPECT_EQ(shown.title, "Select Frames");
  EXPECT_FALSE(shown.OpenedItem(kItemOnionSkin)->visible);
  EXPECT_FALSE(shown.OpenedItem(kItemPaletteMenu)->visible);
  EXPECT_TRUE(shown.OpenedItem(kItemSelect)->visible);
  EXPECT_EQ(pages().GetCurrentPage(), page[1]) << "the chooser does not go anywhere";
  ASSERT_NE(frames.chosen, nullptr);
  EXPECT_EQ(frames.status, 0);
  ASSERT_EQ(procs().GetBlockSize(frames.chosen), sizeof(LayoutItem));
  EXPECT_EQ(*static_cast<const LayoutItem*>(frames.chosen), (LayoutItem{page[2], 0, 0, 0}));
  procs().FreeMemBlock(frames.chosen);

  ItemChoiceRecord objects{kKindLayer | kKindObject, nullptr, -1};
  ui().script().PressItem(kItemCancel);
  EXPECT_EQ(RunLayoutDialog(kPaletteDialogId, &LayoutPaletteProc, &objects, ""), 0);
  EXPECT_EQ(ui().shownDialogs().back().title, "Select Objects");
  EXPECT_EQ(objects.chosen, nullptr);
  EXPECT_EQ(objects.status, 0);
}

TEST_F(PaletteWindowTest, TheSearchField) {
  const size_t beeps = host_.host().alerts().beepCount();
  RowOf({page[1], 0, 0, 0});
  // An empty text that was empty before searches only from the field.
  ClearSelection(dialog_);
  FindNextMatchingRow(dialog_);
  EXPECT_EQ(SelectionCount(dialog_), 0);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps);
  // From the focused field it searches, and an empty text finds nothing.
  procs().SetDialogItemFocus(dialog_, kItemSearchField);
  FindNextMatchingRow(dialog_);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 1);
  procs().SetDialogItemFocus(dialog_, 0);
  procs().SetDialogItemText(dialog_, kItemSearchField, "bod");
  FindNextMatchingRow(dialog_);
  EXPECT_EQ(pages().GetCurrentPage(), page[2]) << "found as a click finds it";
  EXPECT_THAT(SelectedRows(), ElementsAre(RowOf({page[2], 0, 0, 0})));
  procs().SetDialogItemText(dialog_, kItemSearchField, "zzz");
  FindNextMatchingRow(dialog_);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 2);
  // Beyond the rows the search starts again at the first.
  procs().SetDialogItemText(dialog_, kItemSearchField, "master");
  state().anchorRow = state().rowCount + 5;
  FindNextMatchingRow(dialog_);
  EXPECT_THAT(SelectedRows(), ElementsAre(1));
  // A text longer than the field keeps to the field's limit.
  const std::string longText(300, 'x');
  procs().SetDialogItemText(dialog_, kItemSearchField, longText.c_str());
  FindNextMatchingRow(dialog_);
  EXPECT_EQ(std::string(state().searchText), std::string(kSearchFieldLimit - 1, 'x'));
}

TEST_F(PaletteWindowTest, ClosingStopsTheListenersAndFreesOnce) {
  auto noticesFor = [&] {
    size_t count = 0;
    for (const host::WindowNotice& notice : host_.host().messages().windowNotices()) count += notice.window == dialog_;
    return count;
  };
  ASSERT_EQ(ToolData()->paletteWindow, dialog_);
  // The window hears the document's notices: a changed document empties
  // the selection down to the current page's row.
  Click(RowOf({page[2], 0, 0, 0}), kClickToggleRow);
  Click(RowOf({page[3], 0, 0, 0}), kClickToggleRow);
  ASSERT_GE(SelectionCount(dialog_), 2);
  DocumentRef document = pages().GetDocumentId(0);
  procs().BroadcastMessage(TM_NOTIFY_DOCUMENT_CHANGED, &document);
  EXPECT_THAT(SelectedRows(), ElementsAre(RowOf({page[1], 0, 0, 0})));
  procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  const size_t heard = noticesFor();
  EXPECT_GT(heard, 0u);
  EXPECT_EQ(LayoutPaletteProc(dialog_, 0, TM_DIALOG_CLOSING, nullptr), 1);
  EXPECT_EQ(ToolData()->paletteWindow, nullptr);
  EXPECT_EQ(state().selection, nullptr);
  EXPECT_EQ(state().columns, nullptr);
  procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  EXPECT_EQ(noticesFor(), heard);
  // Closing again, and a notification to the closed window, do nothing.
  EXPECT_EQ(LayoutPaletteProc(dialog_, 0, TM_DIALOG_CLOSING, nullptr), 0);
  EXPECT_EQ(LayoutPaletteProc(dialog_, 0, TM_NOTIFY_SELECTION_CHANGED, nullptr), 0);
}

TEST_F(PaletteWindowTest, AMenuThatCannotBeMadeLeavesTheWindowOpen) {
  ReleasePaletteState(dialog_);
  const auto load = procs().LoadMenuResource;
  procs().LoadMenuResource = [](InstanceHandle, int32_t, uint32_t) -> MenuHandle { return nullptr; };
  const int32_t status = InitLayoutPalette(dialog_);
  procs().LoadMenuResource = load;
  EXPECT_EQ(status, kResultOutOfMemory);
  EXPECT_EQ(LivePalette(), dialog_);
  ASSERT_NE(GetPaletteState(dialog_), nullptr);
  EXPECT_EQ(state().rowCount, 4) << "the rows are there";
}

TEST_F(PaletteWindowTest, PaletteOptionsLayTheListOutAgain) {
  RowNames();
  const uint32_t stamp = state().layoutStamp;
  SetColumnShown(kEyeColumn, 0);
  SavePaletteOptions(dialog_, tool_);
  EXPECT_EQ(procs().IsDialogItemVisible(dialog_, kItemEyeHeader), 0);
  Rect16 list{}, color{}, locked{}, printable{};
  procs().GetDialogItemRect(dialog_, kPaletteListItem, &list);
  procs().GetDialogItemRect(dialog_, kItemColorOverrideHeader, &color);
  procs().GetDialogItemRect(dialog_, kItemPrintableHeader, &printable);
  procs().GetDialogItemRect(dialog_, kItemLockedHeader, &locked);
  EXPECT_EQ(color.right, list.right - 2);
  EXPECT_EQ(printable.right, color.left);
  EXPECT_EQ(locked.right, printable.left) << "the headers close up over the hidden column";
  EXPECT_NE(state().layoutStamp, stamp) << "the rows are drawn anew";
}

TEST_F(PaletteWindowTest, AStoreThatCannotGrowIsShownAndTheRowsFollowIt) {
  Expand(page[1]);
  const int32_t intro = RowOf({page[1], 0, 0, 0});
  // Pages the store has not seen yet need room in it.
  PageRef added = kNoRef;
  ASSERT_EQ(pages().InsertPages(pages().CountItems(kItemListPages), 1, 2, 1, &added), 0);
  const auto make = procs().NewMemBlock;
  const auto grow = procs().ResizeMemBlock;
  procs().NewMemBlock = [](MemBlock* block, uint32_t) -> int16_t {
    *block = nullptr;
    return int16_t(kResultOutOfMemory);
  };
  procs().ResizeMemBlock = [](MemBlock*, uint32_t) -> int16_t { return int16_t(kResultOutOfMemory); };
  const int32_t status = ToggleRowExpansion(dialog_, intro, kClickSiblings);
  procs().NewMemBlock = make;
  procs().ResizeMemBlock = grow;
  EXPECT_EQ(status, kResultOutOfMemory);
  ASSERT_FALSE(host_.host().alerts().shown().empty());
  EXPECT_THAT(host_.host().alerts().shown().back().message, ::testing::HasSubstr("collapse"));
  // The pages the store held are collapsed and the list says so.
  EXPECT_EQ(RowOf({page[1], Layer(page[1], "Text A"), 0, 0}), 0);
  EXPECT_EQ(state().rowCount, 6) << "six page-level rows";
}

// --- the palette menu

class PaletteMenuTest : public PaletteWindowTest {
 protected:
  void SetUp() override {
    PaletteWindowTest::SetUp();
    menu_ = procs().LoadMenuResource(ModuleInstance, kPaletteMenuId, kLayoutOwner);
    ASSERT_NE(menu_, nullptr);
  }
  void TearDown() override {
    procs().DisposeMenu(menu_);
    PaletteWindowTest::TearDown();
  }
  std::string TextOf(int32_t position) {
    char text[64] = {};
    procs().GetMenuItemText(procs().GetMenuItem(menu_, position), text, sizeof text);
    return text;
  }
  // The enabled places among 6-20, after the selection of `items`.
  std::vector<int32_t> EnabledAfter(std::initializer_list<LayoutItem> items) {
    ClearSelection(dialog_);
    for (const LayoutItem& item : items) {
      int32_t selected = 0;
      SelectItemAtEnd(dialog_, item, &selected);
    }
    UpdatePaletteMenu(dialog_, menu_);
    std::vector<int32_t> enabled;
    for (int32_t position = 6; position <= 20; ++position) {
      if (host_.host().ui().Live(procs().GetMenuItem(menu_, position))->enabled) enabled.push_back(position);
    }
    return enabled;
  }
  MenuHandle menu_ = nullptr;
};

TEST_F(PaletteMenuTest, TheAddItemFollowsTheDocumentKind) {
  UpdatePaletteMenu(dialog_, menu_);
  EXPECT_EQ(TextOf(kMenuAddPageItem), "Add Frame...");
  SetLayoutType(kLayoutSlides, 0);
  UpdatePaletteMenu(dialog_, menu_);
  EXPECT_EQ(TextOf(kMenuAddPageItem), "Add Slide...");
  SetLayoutType(kLayoutSheets, 0);
  UpdatePaletteMenu(dialog_, menu_);
  EXPECT_EQ(TextOf(kMenuAddPageItem), "Add Sheet...");
  SetLayoutType(kLayoutPages, 0);
  UpdatePaletteMenu(dialog_, menu_);
  EXPECT_EQ(TextOf(kMenuAddPageItem), "Add Page...");
  EXPECT_EQ(TextOf(kMenuDisposeItem), "Delete");
}

TEST_F(PaletteMenuTest, EnablingFollowsTheSelection) {
  PageRef first = kNoRef;
  ASSERT_EQ(pages().InsertPages(pages().CountItems(kItemListPages), 1, 1, 1, &first), 0);
  ASSERT_EQ(pages().SetLinkedItem(first, kLinkMaster, 0), 0);
  const LayerRef text = Layer(page[1], "Text A");
  const LayerRef background = pages().GetLayerByIndex(master, 1);
  // A page without a master link: Link Master; no layer commands; Delete.
  EXPECT_THAT(EnabledAfter({{first, 0, 0, 0}}), ElementsAre(6, 7, 8, 14, 17, 20));
  // A page with one: Unlink Master.
  EXPECT_THAT(EnabledAfter({{page[1], 0, 0, 0}}), ElementsAre(6, 7, 8, 15, 17, 20));
  // A layer on one page only: duplicate and share, not unshare, no master links.
  EXPECT_THAT(EnabledAfter({{page[1], text, 0, 0}}), ElementsAre(6, 7, 8, 10, 11, 17, 20));
  // A layer under a master row: no layers added there.
  const std::vector<int32_t> underMaster = EnabledAfter({{master, background, page[1], 0}});
  EXPECT_THAT(underMaster, ::testing::Not(::testing::Contains(6)));
  EXPECT_THAT(underMaster, ::testing::Not(::testing::Contains(7)));
  EXPECT_THAT(underMaster, ::testing::Not(::testing::Contains(8)));
  // Nothing: Delete is not offered, Options is.
  EXPECT_THAT(EnabledAfter({}), ::testing::Contains(20));
  EXPECT_THAT(EnabledAfter({}), ::testing::Not(::testing::Contains(17)));
  // Two pages: Options; a page and a layer cannot be selected together,
  // so two layers of a page stand for a mixed choice of several.
  EXPECT_THAT(EnabledAfter({{page[1], 0, 0, 0}, {page[2], 0, 0, 0}}), ::testing::Contains(20));
  const std::vector<int32_t> twoLayers =
      EnabledAfter({{page[1], text, 0, 0}, {page[1], Layer(page[1], "Notes A"), 0, 0}});
  EXPECT_THAT(twoLayers, ::testing::Not(::testing::Contains(20)));
  EXPECT_THAT(twoLayers, ::testing::Contains(18)) << "the first may be merged into the second";
  pages().SetLayerLocked(text, 1);
  EXPECT_THAT(EnabledAfter({{page[1], text, 0, 0}, {page[1], Layer(page[1], "Notes A"), 0, 0}}),
              ::testing::Not(::testing::Contains(18)))
      << "a locked layer is not merged";
}

}  // namespace
}  // namespace lm::sheetdeck::testing
