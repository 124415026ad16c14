// The recorded moves and copies performed by themselves: objects to a place
// in a layer, the current layer to a page, the current page among the pages;
// the moves the rules refuse (answered 0, nothing done); a recorded target
// that is gone; and hiding objects that changes nothing.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "host/undo.h"
#include "move_copy_actions.h"
#include "object_visibility_action.h"
#include "palette/palette_window.h"
#include "palette_fixture.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/selection_service.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAre;

class MoveCopyActionsTest : public PaletteTest {
 protected:
  std::vector<PageRef> PaletteItems() {
    std::vector<PageRef> items;
    for (int32_t i = 1; i <= pages().CountItems(kItemListPalette); ++i)
      items.push_back(pages().GetItem(kItemListPalette, i));
    return items;
  }
  SelectionService& selection() { return *host_.host().services().selection; }
  host::Undo& undo() { return host_.host().undo(); }
};

TEST_F(MoveCopyActionsTest, ObjectsMovedToAnIndexLieThereInTheirOrderAndStaySelected) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  for (int k = 0; k < 3; ++k) NewObjectOn(text, kObjectRect);
  const std::vector<ObjectRef> moving = {NewObjectOn(notes, kObjectRect), NewObjectOn(notes, kObjectRect),
                                         NewObjectOn(notes, kObjectRect)};
  pages().SetCurrentPage(page[1]);
  for (ObjectRef object : moving) ASSERT_EQ(selection().SelectObject(object, nullptr, 0, 0), 0);
  const std::vector<ObjectRef> before = Objects(text);
  MoveToLayerAction move(kMoveToLayerActionId, page[1], text, 2);
  ASSERT_EQ(move.Perform(kActionContextPlayback), 0);
  EXPECT_THAT(Objects(text), ElementsAre(before[0], moving[0], moving[1], moving[2], before[1], before[2], before[3]));
  EXPECT_EQ(pages().GetObjectCount(notes), 1);
  EXPECT_EQ(selection().GetSelectionCount(), 3);
  for (ObjectRef object : moving) EXPECT_NE(selection().IsObjectSelected(object), 0);
  EXPECT_EQ(undo().UndoText(), "Undo Move to layer");

  // Copies after the last object of a layer; the originals stay.
  MoveToLayerAction copy(kCopyToLayerActionId, page[1], notes, pages().GetObjectCount(notes) + 1);
  ASSERT_EQ(copy.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(pages().GetObjectCount(text), 7);
  ASSERT_EQ(pages().GetObjectCount(notes), 4);
  for (int32_t i = 2; i <= 4; ++i) {
    const ObjectRef made = pages().GetObjectByIndex(notes, i);
    EXPECT_THAT(moving, ::testing::Not(::testing::Contains(made)));
    EXPECT_NE(selection().IsObjectSelected(made), 0);
  }
}

TEST_F(MoveCopyActionsTest, TheCurrentLayerMovedOntoAPageGoesFirstAndItsCopyLast) {
  pages().SetCurrentPage(page[1]);
  const LayerRef text = Layer(page[1], "Text A");
  ASSERT_EQ(pages().SetCurrentLayer(text), 0);
  MoveLayerAction copy(kCopyLayerActionId, page[2], pages().GetLayerCount(page[2]) + 1, page[1]);
  ASSERT_EQ(copy.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(LayerNames(page[2]).back(), "Text A");
  EXPECT_EQ(undo().UndoText(), "Undo Copy layer");
  MoveLayerAction move(kMoveLayerActionId, page[3], 1, page[1]);
  ASSERT_EQ(move.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(LayerNames(page[3]).front(), "Text A");
  EXPECT_FALSE(PageHasLayer(page[1], text));
  EXPECT_EQ(pages().GetCurrentPage(), page[3]);
  EXPECT_EQ(pages().GetCurrentLayer(), text);
  EXPECT_EQ(undo().UndoText(), "Undo Move layer");
}

TEST_F(MoveCopyActionsTest, MovesTheRulesRefuseDoNothing) {
  // From the master page to an ordinary page.
  pages().SetCurrentPage(master);
  pages().SetCurrentLayer(Layer(master, "Logo"));
  const std::vector<std::string> masterLayers = LayerNames(master);
  const size_t steps = undo().UndoStepCount();
  MoveLayerAction layer(kMoveLayerActionId, page[1], 3, master);
  ASSERT_EQ(layer.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(LayerNames(master), masterLayers);
  EXPECT_EQ(undo().UndoStepCount(), steps) << "a group that changed nothing leaves no step";
  // A page onto its own place.
  pages().SetCurrentPage(page[2]);
  const std::vector<PageRef> order = PaletteItems();
  MovePageAction own(kMovePageActionId, 3);
  ASSERT_EQ(own.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(PaletteItems(), order);
  // A second side of a spread is no target.
  DocumentService& document = *host_.host().services().document;
  DocumentSetup setup{};
  ASSERT_EQ(document.GetDocumentSetup(&setup), 0);
  setup.facingPages = 2;
  ASSERT_EQ(document.SetDocumentSetup(&setup), 0);
  ASSERT_NE(pages().GetPageSide(page[2]), 0);
  pages().SetCurrentPage(page[3]);
  MovePageAction side(kMovePageActionId, 3);
  ASSERT_EQ(side.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(PaletteItems(), order);
}

TEST_F(MoveCopyActionsTest, APageMovedAmongThePagesIsOneStepUndoneWhole) {
  pages().SetCurrentPage(page[3]);
  MovePageAction move(kMovePageActionId, 2);
  ASSERT_EQ(move.Perform(kActionContextPlayback), 0);
  EXPECT_THAT(PaletteItems(), ElementsAre(master, page[3], page[1], page[2]));
  EXPECT_EQ(undo().UndoText(), "Undo Move page");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_THAT(PaletteItems(), ElementsAre(master, page[1], page[2], page[3]));
  // Its copy goes in front of the page at the index and becomes current.
  MovePageAction copy(kCopyPageActionId, 1);
  ASSERT_EQ(copy.Perform(kActionContextPlayback), 0);
  ASSERT_EQ(pages().CountItems(kItemListPages), 4);
  EXPECT_EQ(pages().GetItem(kItemListPages, 1), pages().GetCurrentPage());
  EXPECT_EQ(undo().UndoText(), "Undo Copy page");
}

// The index counts the pages after the master; the host's own page order,
// master included, is where a copy must land right.
TEST_F(MoveCopyActionsTest, APageCopyLandsInFrontOfThePageAtItsIndexBehindTheMaster) {
  struct Case {
    int32_t index;
    std::vector<int> order;  // 0: the master, 1..3: page[n], -1: the copy
  };
  const Case cases[] = {{1, {0, -1, 1, 2, 3}}, {2, {0, 1, -1, 2, 3}}, {3, {0, 1, 2, -1, 3}}, {4, {0, 1, 2, 3, -1}}};
  for (const Case& c : cases) {
    pages().SetCurrentPage(page[1]);
    MovePageAction copy(kCopyPageActionId, c.index);
    ASSERT_EQ(copy.Perform(kActionContextPlayback), 0) << c.index;
    const PageRef made = pages().GetCurrentPage();
    std::vector<PageRef> expected;
    for (int n : c.order) expected.push_back(n < 0 ? made : n == 0 ? master : page[n]);
    std::vector<PageRef> all;
    for (int32_t i = 1; i <= pages().GetPageCount(); ++i) all.push_back(pages().GetPageByIndex(i));
    EXPECT_EQ(all, expected) << "copied to " << c.index;
    ASSERT_EQ(undo().UndoStep(), 0);
  }
  // Past the pages there is no place to copy to.
  MovePageAction beyond(kCopyPageActionId, 5);
  ASSERT_EQ(beyond.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(pages().GetPageCount(), 4);
}

// Every move and copy played with its dialog: the chooser of one item; two
// rows chosen say that only the first is taken, and the step acts on it as
// one undo step; Cancel changes nothing and reports nothing done.
TEST_F(MoveCopyActionsTest, EachMoveAndCopyAsksForOneItemAndActsOnTheFirstChosen) {
  const LayerRef notes = Layer(page[1], "Notes A");
  struct Case {
    uint32_t id;
    const char* undo;
  };
  const Case cases[] = {{kMoveToLayerActionId, "Undo Move to layer"}, {kCopyToLayerActionId, "Undo Move to layer"},
                        {kMoveLayerActionId, "Undo Move layer"},      {kCopyLayerActionId, "Undo Copy layer"},
                        {kMovePageActionId, "Undo Move page"},        {kCopyPageActionId, "Undo Copy page"}};
  const auto run = [&](uint32_t id) {
    std::unique_ptr<ModuleAction> action;
    if (id == kMoveToLayerActionId || id == kCopyToLayerActionId) action = std::make_unique<MoveToLayerAction>(id);
    if (id == kMoveLayerActionId || id == kCopyLayerActionId) action = std::make_unique<MoveLayerAction>(id);
    if (id == kMovePageActionId || id == kCopyPageActionId) action = std::make_unique<MovePageAction>(id);
    return action->RunDialog();
  };
  // Rows of the chooser, all collapsed: 1 the master, 2 Intro, 3 Body, 4 End.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
    ASSERT_EQ(pages().SetCurrentLayer(notes), 0);
    const ObjectRef object = NewObjectOn(notes, kObjectRect);
    ASSERT_EQ(selection().DeselectAll(), 0);
    ASSERT_EQ(selection().SelectObject(object, nullptr, 0, 0), 0);
    const size_t steps = undo().UndoStepCount(), alerts = host_.host().alerts().shown().size();
    const int32_t objectsOnFirst = pages().GetObjectCount(pages().GetLayerByIndex(page[2], 1));
    const int32_t body = pages().GetPageIndex(page[2]);
    ui().script().PressItem(kItemCancel);
    EXPECT_EQ(run(c.id), kActionDialogNothingDone);
    EXPECT_EQ(undo().UndoStepCount(), steps) << "Cancel changes nothing";
    EXPECT_EQ(ui().shownDialogs().back().id, kPaletteDialogId);

    host::UserAction second(host::UserAction::Kind::kClickRow, kPaletteListItem);
    second.value = 4;
    second.modifiers = kModifierShift;
    ui().script().ClickRow(kPaletteListItem, 3).Queue(second).PressItem(kItemSelect).AnswerAlert({1});
    ASSERT_EQ(run(c.id), 0);
    ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
    EXPECT_EQ(host_.host().alerts().shown().back().message,
              "The current operation permits only one selected item. The first item will be chosen.");
    EXPECT_EQ(undo().UndoStepCount(), steps + 1);
    EXPECT_EQ(undo().UndoText(), c.undo);
    // The first row chosen, Body, is where it went.
    const bool pageStep = c.id == kMovePageActionId || c.id == kCopyPageActionId;
    if (pageStep) {
      // Moved to Body's place, or copied in front of Body.
      const PageRef moved = c.id == kMovePageActionId ? page[1] : pages().GetCurrentPage();
      EXPECT_EQ(pages().GetPageIndex(moved), body);
    } else if (c.id == kMoveLayerActionId || c.id == kCopyLayerActionId) {
      const int32_t layers = 4;  // Body's: the master's two, Text B and Shared notes
      EXPECT_EQ(pages().GetLayerCount(page[2]), layers + 1);
      EXPECT_EQ(PageHasLayer(page[2], notes), c.id == kMoveLayerActionId);
    } else {
      // A page row takes the objects into its first layer, at the end.
      const LayerRef first = pages().GetLayerByIndex(page[2], 1);
      EXPECT_EQ(pages().GetObjectCount(first), objectsOnFirst + 1);
      EXPECT_EQ(pages().FindObjectIndex(notes, object, nullptr) != 0, c.id == kCopyToLayerActionId);
    }
    ASSERT_EQ(undo().UndoStep(), 0);
  }
}

TEST_F(MoveCopyActionsTest, ARecordedTargetThatIsGoneIsRefused) {
  ActionService& actions = *host_.host().services().action;
  MoveLayerAction recorded(kMoveLayerActionId, page[3], 2, page[1]);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(recorded.WriteParameters(&descriptor), 0);
  ASSERT_EQ(pages().DeletePages(pages().GetPageIndex(page[3]), 1), 0);
  MoveLayerAction replayed(kMoveLayerActionId);
  EXPECT_EQ(replayed.ReadParameters(descriptor), -71);
  EXPECT_EQ(replayed.targetPage, 0) << "nothing taken from a refused step";
  actions.DisposeDescriptor(descriptor);
  // Recorded within one page, it goes to the page that is current.
  MoveLayerAction within(kMoveLayerActionId, page[1], 4, page[1]);
  ASSERT_EQ(within.WriteParameters(&descriptor), 0);
  pages().SetCurrentPage(page[2]);
  EXPECT_EQ(replayed.ReadParameters(descriptor), 0);
  EXPECT_EQ(replayed.targetPage, page[2]);
  EXPECT_EQ(replayed.targetIndex, 4);
  actions.DisposeDescriptor(descriptor);
}

TEST_F(MoveCopyActionsTest, HidingOnlyGuidesChangesNothingYetNamesTheStep) {
  const LayerRef guides = Layer(page[1], "Guides");
  pages().SetCurrentPage(page[1]);
  for (ObjectRef object : Objects(guides)) ASSERT_EQ(selection().SelectObject(object, nullptr, 0, 0), 0);
  ASSERT_GT(selection().GetSelectionCount(), 0);
  const size_t steps = undo().UndoStepCount();
  ObjectVisibilityAction hide(0);
  ASSERT_EQ(hide.Perform(kActionContextPlayback), 0);
  EXPECT_EQ(undo().UndoStepCount(), steps) << "nothing changed: no step is kept";
  for (ObjectRef object : Objects(guides)) EXPECT_EQ(GetObjectAttributeFlag(object, kAttributeHidden), 0);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
