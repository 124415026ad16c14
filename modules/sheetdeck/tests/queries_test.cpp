// The document queries on the sample layout: a master page with two shared
// layers, three frames linked to it, a guide layer with two objects and a
// layer with a password.
#include <vector>

#include "host/messages.h"
#include "layout_visibility.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

std::vector<LayerStateNotice> gNotices;
int32_t Hear(ProcRecord*, int32_t, uint32_t, void* data) {
  // The test's listener hears only the layer state notice.
  gNotices.push_back(*static_cast<const LayerStateNotice*>(data));
  return 1;
}

class QueriesTest : public SheetdeckTest {
 protected:
  QueriesTest() {
    LoadSample();
    gNotices.clear();
  }
};

TEST_F(QueriesTest, OwnLayersAndListedObjects) {
  EXPECT_EQ(CountOwnLayers(master), 2) << "on the master page every layer is its own";
  EXPECT_EQ(CountOwnLayers(page[1]), 3);
  EXPECT_EQ(CountLeadingSharedLayers(page[1]), 2);
  EXPECT_EQ(GetFirstOwnLayer(page[1]), Layer(page[1], "Text A"));
  EXPECT_EQ(GetOwnLayerAt(page[1], 2), Layer(page[1], "Notes A"));
  int32_t ordinal = 0;
  EXPECT_TRUE(GetOwnLayerOrdinal(page[1], Layer(page[1], "Guides"), &ordinal));
  EXPECT_EQ(ordinal, 3);
  EXPECT_FALSE(GetOwnLayerOrdinal(page[1], Layer(page[2], "Text B"), &ordinal));
  EXPECT_EQ(ordinal, 3) << "not found: the number of own layers";
  EXPECT_EQ(CountGuideLayers(page[1]), 1);
  EXPECT_EQ(GetMasterPage(), master);

  // A guide layer with two objects lists none and leaves the output alone.
  const LayerRef guides = Layer(page[1], "Guides");
  ASSERT_EQ(pages().GetObjectCount(guides), 2);
  EXPECT_EQ(CountListedObjects(guides), 0);
  ObjectRef out = 12345;
  GetListedObject(guides, 1, &out);
  EXPECT_EQ(out, 12345);
  const LayerRef text = Layer(page[1], "Text A");
  GetListedObject(text, 1, &out);
  EXPECT_EQ(out, pages().GetObjectByIndex(text, 1));
}

TEST_F(QueriesTest, APageWhoseLayersAreAllShared) {
  for (const char* name : {"Text B", "Shared notes"}) ASSERT_EQ(pages().RemoveLayer(page[2], Layer(page[2], name)), 0);
  ASSERT_EQ(pages().GetLayerCount(page[2]), 2);
  EXPECT_EQ(CountOwnLayers(page[2]), 0);
  EXPECT_TRUE(AreAllLayersLocked(page[2]));
  EXPECT_TRUE(IsPageGrayed(page[2]));
  EXPECT_FALSE(IsAnyLayerVisible(page[2], kNoRef, false));
  EXPECT_EQ(GetFirstOwnLayer(page[2]), kNoRef);
  EXPECT_NE(IsAnySharedLayerVisible(page[2]), 0);
}

TEST_F(QueriesTest, NextAndPreviousLayerWrapAndComeBackToTheStart) {
  const LayerRef textA = Layer(page[1], "Text A"), notesA = Layer(page[1], "Notes A");
  EXPECT_EQ(FindNextLayer(page[1], textA, false), notesA);
  EXPECT_EQ(FindNextLayer(page[1], notesA, false), textA) << "past the guide and the shared layers, round";
  EXPECT_EQ(FindPreviousLayer(page[1], textA, false), notesA) << "below index 1 to the top";

  ASSERT_EQ(pages().SetLayerVisible(page[1], notesA, 0), 0);
  EXPECT_EQ(FindNextLayer(page[1], textA, true), textA) << "every other layer hidden or not eligible";
  EXPECT_EQ(FindNextLayer(page[1], textA, false), notesA);

  const LayerRef textB = Layer(page[2], "Text B"), notes = Layer(page[2], "Shared notes");
  EXPECT_EQ(FindNextLayer(page[2], notes, false), textB) << "from the top: on from index 1";
  EXPECT_EQ(FindPreviousLayer(page[2], textB, false), notes) << "from the lowest own layer: the top";
}

TEST_F(QueriesTest, RemovingLayers) {
  // The last own layer of an ordinary page stays.
  const LayerRef textC = Layer(page[3], "Text C");
  const int32_t count = pages().GetLayerCount(page[3]);
  const LayerRef other = GetOwnLayerAt(page[3], 2);
  ASSERT_EQ(pages().RemoveLayer(page[3], other), 0);
  EXPECT_EQ(RemoveLayerFromPage(page[3], textC), 0);
  EXPECT_EQ(pages().GetLayerCount(page[3]), count - 1);

  // A master layer taken off an ordinary page leaves the others alone ...
  const LayerRef logo = Layer(master, "Logo");
  EXPECT_EQ(RemoveLayerFromPage(page[1], logo), 0);
  EXPECT_FALSE(PageHasLayer(page[1], logo));
  EXPECT_TRUE(PageHasLayer(page[2], logo));
  EXPECT_TRUE(PageHasLayer(master, logo));
  // ... and off the master page it goes from every listed item.
  EXPECT_EQ(RemoveLayerFromPage(master, logo), 0);
  for (PageRef p : {master, page[2], page[3]}) EXPECT_TRUE(IsLayerOffPage(p, logo)) << p;

  // A page with a single layer keeps it.
  ASSERT_TRUE(docs().SetCurrent(docs().NewDocument(kDocumentIllustration)));
  const PageRef lone = pages().GetCurrentPage();
  EXPECT_EQ(RemoveLayerFromPage(lone, pages().GetLayerByIndex(lone, 1)), 0);
  EXPECT_EQ(pages().GetLayerCount(lone), 1);
}

TEST_F(QueriesTest, LockingAPageSparesLayersWithAPassword) {
  procs().ListenForMessage(TM_NOTIFY_PAGE_LOCK_CHANGED, procs().NewListenerWithHandler(&Hear, 0));
  const LayerRef textC = Layer(page[3], "Text C");
  int32_t has = 0;
  EXPECT_FALSE(GetPagePassword(page[3], &has)) << "one own layer has a password, the other none";
  EXPECT_EQ(has, 0);
  ASSERT_EQ(pages().GetLayerLocked(textC), 1);
  EXPECT_EQ(SetPageLocked(page[3], 0, 0), 0);
  EXPECT_EQ(pages().GetLayerLocked(textC), 1) << "its password keeps it locked";
  EXPECT_EQ(pages().GetLayerLocked(GetOwnLayerAt(page[3], 2)), 0);
  ASSERT_FALSE(gNotices.empty());
  EXPECT_EQ(gNotices.back().page, page[3]);
  EXPECT_EQ(gNotices.back().layer, 0);
  EXPECT_EQ(gNotices.back().value, 0);
  EXPECT_FALSE(AreAllLayersLocked(page[3]));
  EXPECT_EQ(SetPageLocked(page[3], 1, 0), 0);
  EXPECT_TRUE(AreAllLayersLocked(page[3]));
}

TEST_F(QueriesTest, TheCurrentLayerIsNeverHiddenButIsShown) {
  const PageRef current = pages().GetCurrentPage();
  const LayerRef layer = pages().GetCurrentLayer();
  int32_t changed = -1;
  EXPECT_EQ(ChangeLayerVisibleUnlessCurrent(current, layer, 0, &changed), 0);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(pages().GetLayerVisible(current, layer), 1);
  ASSERT_EQ(pages().SetLayerVisible(current, layer, 0), 0);
  EXPECT_EQ(ChangeLayerVisibleUnlessCurrent(current, layer, 1, &changed), 0);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(pages().GetLayerVisible(current, layer), 1);
  EXPECT_EQ(CountHiddenLayers(current), 0);
}

TEST_F(QueriesTest, PageNumbersAndNames) {
  struct Case {
    int32_t facing;
    int32_t expected[4];
  };
  for (const Case& c : {Case{2, {1, 2, 4, 6}}, Case{1, {1, 3, 5, 7}}, Case{0, {1, 2, 3, 4}}}) {
    for (int32_t index = 2; index <= 5; ++index) {
      EXPECT_EQ(GetPageDisplayNumber(page[1], index, kLayoutPages, c.facing), c.expected[index - 2])
          << "facing " << c.facing << " index " << index;
    }
  }
  EXPECT_EQ(GetPageDisplayNumber(master, 1, kLayoutPages, 1), 0);
  EXPECT_EQ(GetPageDisplayNumber(master, 4, kLayoutSheets, 1), 4);

  char name[kPageNameSize];
  GetPageDisplayName(page[2], name, 0);
  EXPECT_STREQ(name, "Body");
  ASSERT_EQ(pages().SetPageName(page[3], ""), 0);
  GetPageDisplayName(page[3], name, 0);
  EXPECT_STREQ(name, "Frame 3");
  docs().current()->setup.layoutType = kLayoutPages;
  GetPageDisplayName(page[3], name, 0);
  EXPECT_STREQ(name, "Page 3");
  GetPageDisplayName(page[3], name, 9);
  EXPECT_STREQ(name, "Page 9");
}

TEST_F(QueriesTest, TheChangeMarkCyclesThroughOddValues) {
  HostContext& context = *host_.host().globals().hostContext;
  for (const auto& [from, to] : {std::pair{0, 3}, {4, 7}, {8, 11}, {11, 3}, {-4, -1}, {-1, 1}}) {
    context.changeMark = int16_t(from);
    context.changeMarkAnchor = 0;
    MarkDocumentChanged();
    EXPECT_EQ(context.changeMark, to) << from;
    EXPECT_EQ(context.changeMarkAnchor, -1);
  }
  context.changeMark = 0;
  EXPECT_EQ(SetUndoTexts("Undo Next", "Redo Next"), 0);
  EXPECT_EQ(context.changeMark, 3);
}

TEST_F(QueriesTest, TheDefaultTransitionGoesOnlyOnSlides) {
  PageTransition transition{};
  InitPageTransition(&transition);
  EXPECT_EQ(transition.kind, 1);
  EXPECT_EQ(transition.settings[0], 10);
  EXPECT_EQ(transition.settings[2], 1);
  EXPECT_EQ(ApplyDefaultTransition(page[2]), 0);
  PageTransition now{};
  ASSERT_EQ(pages().GetPageTransition(page[2], &now), 0);
  EXPECT_EQ(now.kind, 1);
  EXPECT_EQ(now.settings[0], 10);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
