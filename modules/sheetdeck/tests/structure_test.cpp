// The Layout menu's layer commands, the Delete command's range and Merge
// Layers on the sample: what each changes, what it refuses and leaves, and
// the recorded steps of the range and the merge read back whole or not at
// all.
#include <cstring>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "layer_copies.h"
#include "layer_merge.h"
#include "layer_steps.h"
#include "layout_deletion.h"
#include "layout_new_items.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/selection_service.h"
#include "sheetdeck_fixture.h"
#include "structure_actions.h"

namespace lm::sheetdeck::testing {
namespace {

class StructureTest : public SheetdeckTest {
 protected:
  StructureTest() { LoadSample(); }
  std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= pages().CountItems(kItemListPages); ++i) {
      char name[kPageNameSize] = {};
      pages().GetPageName(pages().GetItem(kItemListPages, i), name, sizeof name);
      names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> out;
    for (const auto& alert : host_.host().alerts().shown()) out.push_back(alert.message);
    return out;
  }
  std::vector<ObjectRef> Objects(LayerRef layer) {
    std::vector<ObjectRef> out;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) out.push_back(pages().GetObjectByIndex(layer, i));
    return out;
  }
};

TEST_F(StructureTest, HideOtherLayersKeepsTheCurrentOneAndPrintabilityFollowsExceptOnTheGuideLayer) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A"), guides = Layer(page[1], "Guides");
  ASSERT_EQ(pages().GetCurrentLayer(), text);
  const int32_t guidesPrintable = pages().GetLayerPrintable(page[1], guides);
  ASSERT_EQ(HideOtherLayers(), 0);
  for (int32_t i = 1; i <= pages().GetLayerCount(page[1]); ++i) {
    const LayerRef layer = pages().GetLayerByIndex(page[1], i);
    EXPECT_EQ(pages().GetLayerVisible(page[1], layer), layer == text ? 1 : 0) << i;
  }
  EXPECT_EQ(pages().GetLayerPrintable(page[1], notes), 0);
  EXPECT_EQ(pages().GetLayerPrintable(page[1], guides), guidesPrintable);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Hide Other Layers");
  ASSERT_EQ(ShowOtherLayers(), 0);
  EXPECT_EQ(pages().GetLayerVisible(page[1], notes), 1);
  EXPECT_EQ(pages().GetLayerPrintable(page[1], notes), 1);
}

TEST_F(StructureTest, NextLayerStepsOverVisibleLayersAndWithAltShowsItAndHidesTheRest) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  ASSERT_EQ(HideOtherLayers(), 0);
  const size_t steps = host_.host().undo().UndoStepCount();
  EXPECT_EQ(ActivateNextLayer(), 0);
  EXPECT_EQ(pages().GetCurrentLayer(), text) << "no other visible layer: unchanged";
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps) << "and no undo step";

  ui().SetModifiers(kModifierAlt);
  bool hid = false;
  EXPECT_EQ(ActivateNextLayer(&hid), 0);
  ui().SetModifiers(0);
  EXPECT_TRUE(hid);
  EXPECT_EQ(pages().GetCurrentLayer(), notes);
  EXPECT_EQ(pages().GetLayerVisible(page[1], notes), 1);
  EXPECT_EQ(pages().GetLayerVisible(page[1], text), 0);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Next Layer");
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1) << "the nested hiding is inside the one step";
}

TEST_F(StructureTest, DeleteRangesInEitherOrderAndNeverEveryPage) {
  EXPECT_EQ(DeletePageRange({3, 2}), 0);
  EXPECT_EQ(PageNames(), std::vector<std::string>{"Intro"});
  EXPECT_EQ(pages().GetCurrentPage(), pages().GetPageByIndex(1));
  EXPECT_EQ(DeletePageRange({1, 1}), 0) << "nothing left to delete after this one";
  EXPECT_EQ(PageNames().size(), 1u);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"You cannot delete all the items."});
}

TEST_F(StructureTest, RefusedRangesDeleteNothing) {
  struct Case {
    DeleteRange range;
    int32_t status;
    size_t alerts;
  };
  for (const Case& c : {Case{{1, 3}, 0, 1}, Case{{3, 1}, 0, 1}, Case{{0, 2}, -1, 0}, Case{{2, 4}, -1, 0}}) {
    const size_t before = host_.host().alerts().shown().size();
    EXPECT_EQ(DeletePageRange(c.range), c.status) << c.range.first << ".." << c.range.last;
    EXPECT_EQ(PageNames().size(), 3u);
    EXPECT_EQ(host_.host().alerts().shown().size() - before, c.alerts);
  }
  EXPECT_EQ(Alerts().front(), "You cannot delete all the items.");
}

TEST_F(StructureTest, MergingIntoTheLayerAboveKeepsTheSourceObjectsBelowInTheirOrder) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  std::vector<ObjectRef> expected = Objects(text);
  const std::vector<ObjectRef> own = Objects(notes);
  expected.insert(expected.end(), own.begin(), own.end());
  LayerRef removed = 0;
  ASSERT_EQ(MergeLayers(page[1], notes, page[1], text, &removed), 0);
  EXPECT_EQ(removed, text);
  EXPECT_EQ(Objects(notes), expected);
  EXPECT_EQ(Layer(page[1], "Text A"), kNoRef);
  EXPECT_EQ(pages().GetCurrentLayer(), notes);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Merge Layers");
}

TEST_F(StructureTest, MergingIntoALayerBelowPutsTheObjectsOnTop) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  std::vector<ObjectRef> expected = Objects(text);
  const std::vector<ObjectRef> moved = Objects(notes);
  expected.insert(expected.end(), moved.begin(), moved.end());
  LayerRef removed = 0;
  ASSERT_EQ(MergeLayers(page[1], text, page[1], notes, &removed), 0);
  EXPECT_EQ(Objects(text), expected);
}

TEST_F(StructureTest, MergeRefusesWhatWouldLoseOrBreakALayer) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  const LayerRef background = Layer(page[1], "Background");
  EXPECT_FALSE(CanMergeLayers(notes, page[1], background)) << "a master layer shown on the page";
  EXPECT_FALSE(CanMergeLayers(text, page[1], text)) << "into itself";
  pages().SetLayerLocked(text, 1);
  EXPECT_FALSE(CanMergeLayers(notes, page[1], text)) << "a locked source";
  EXPECT_FALSE(CanMergeLayers(text, page[1], notes)) << "a locked target";
  pages().SetLayerLocked(text, 0);
  ASSERT_EQ(pages().AddLayerToPage(page[2], text, 0), 0);
  EXPECT_FALSE(CanMergeLayers(notes, page[1], text)) << "on two pages";
  const std::vector<ObjectRef> before = Objects(notes);
  LayerRef removed = 1;
  EXPECT_EQ(MergeLayers(page[1], notes, page[1], text, &removed), 0);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(Objects(notes), before);
}

TEST_F(StructureTest, TheCopySuffixIsAddedOnceAndOnlyWhereItFits) {
  struct Case {
    const char* name;
    int32_t size;
    const char* expected;
  };
  for (const Case& c : {Case{"Background", kLayoutLayerNameSize, "Background Copy"},
                        Case{"Back COPY", kLayoutLayerNameSize, "Back COPY"},
                        Case{"Fourteen chars", kLayoutLayerNameSize, "Fourteen chars Copy"},
                        Case{"Fifteen chars!!", kLayoutLayerNameSize, "Fifteen chars!!"},
                        Case{"A page named at length", kPageNameSize, "A page named at length Copy"},
                        Case{"Cover copy", kPageNameSize, "Cover copy"}}) {
    char name[kPageNameSize] = {};
    std::strcpy(name, c.name);
    AppendCopySuffix(name, c.size);
    EXPECT_STREQ(name, c.expected) << c.name;
  }
}

TEST_F(StructureTest, UnsharingOnOnePageLeavesACopyInItsPlaceAndTheLayerElsewhere) {
  const LayerRef shared = Layer(page[2], "Shared notes");
  ASSERT_EQ(pages().GetLayerInstanceCount(shared), 2);
  const int32_t index = GetLayerIndexOnPage(page[2], shared);
  const int32_t objects = pages().GetObjectCount(shared);
  ASSERT_EQ(UnshareLayerOnPage(page[2], shared), 0);
  const LayerRef copy = pages().GetLayerByIndex(page[2], index);
  EXPECT_EQ(copy, Layer(page[2], "Shared notes Copy"));
  EXPECT_NE(copy, shared);
  EXPECT_EQ(pages().GetObjectCount(copy), objects);
  EXPECT_EQ(pages().GetLayerInstanceCount(shared), 1) << "still on its other page";
  EXPECT_FALSE(PageHasLayer(page[2], shared));
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Un-Share Layer");
}

TEST_F(StructureTest, UnsharingEverywhereGivesEachPageItsOwnCopy) {
  const LayerRef shared = Layer(page[2], "Shared notes");
  std::vector<PageRef> holders;
  for (int32_t k = 1; k <= 3; ++k) {
    if (PageHasLayer(page[k], shared)) holders.push_back(page[k]);
  }
  ASSERT_EQ(holders.size(), 2u);
  UnshareLayerEverywhere(shared);
  for (PageRef holder : holders) {
    EXPECT_FALSE(PageHasLayer(holder, shared));
    EXPECT_NE(Layer(holder, "Shared notes Copy"), kNoRef);
  }
  EXPECT_NE(Layer(holders[0], "Shared notes Copy"), Layer(holders[1], "Shared notes Copy"));
}

TEST_F(StructureTest, NewItemsFollowTheMasterAndAreNamedByTheDocumentsKind) {
  char name[kPageNameSize];
  DefaultItemName(kLayoutSheets, 0, name, sizeof name);
  EXPECT_STREQ(name, "Sheet 4");
  DefaultItemName(kLayoutSlides, 1, name, sizeof name);
  EXPECT_STREQ(name, "Frame 4");
  DefaultItemName(kLayoutSlides, 0, name, sizeof name);
  EXPECT_STREQ(name, "Slide 4");

  PageRef made = 0;
  ASSERT_EQ(InsertPageItems(pages().GetPageCount(), 1, 1, &made), 0);
  EXPECT_EQ(pages().GetCurrentPage(), made) << "the document goes to the new item";
  ASSERT_EQ(pages().GetLayerCount(made), pages().GetLayerCount(master) + 1);
  for (int32_t j = 1; j <= pages().GetLayerCount(master); ++j)
    EXPECT_EQ(pages().GetLayerByIndex(made, j), pages().GetLayerByIndex(master, j)) << j;
  int32_t linked = 0;
  EXPECT_EQ(pages().GetLinkedItem(made, kLinkMaster, &linked), 0);
  EXPECT_EQ(linked, 1);
  PageTransition transition{};
  pages().GetPageTransition(made, &transition);
  EXPECT_EQ(transition.kind, 1);
  EXPECT_EQ(transition.settings[0], 10);
  EXPECT_EQ(transition.settings[2], 1);
  EXPECT_EQ(Services().selection->GetSelectionCount(), 0);
}

ActionDescriptor* Written(ModuleAction& action) {
  ActionDescriptor* descriptor = nullptr;
  EXPECT_EQ(action.WriteParameters(&descriptor), 0);
  return descriptor;
}

// Reads a written descriptor into `into` and lets it go.
int32_t ReadBack(ModuleAction& into, ActionDescriptor* descriptor) {
  const int32_t status = into.ReadParameters(descriptor);
  Services().action->DisposeDescriptor(descriptor);
  return status;
}

TEST_F(StructureTest, RecordedRangeAndMergeTargetReadBackOrNotAtAll) {
  DeleteItemsAction written(DeleteRange{4, 2});
  DeleteItemsAction read;
  ASSERT_EQ(ReadBack(read, Written(written)), 0);
  EXPECT_EQ(read.range.first, 4);
  EXPECT_EQ(read.range.last, 2);

  // A descriptor with only the first bound: refused, the action unchanged.
  ActionService& actions = *Services().action;
  ActionWriter* writer = actions.NewWriter();
  actions.PutInteger(writer, kKeyStandard, kStandardValue);
  actions.PutInteger(writer, kKeyDeleteFirst, 1);
  ActionDescriptor* partial = nullptr;
  actions.CloseWriter(0, writer, &partial);
  EXPECT_EQ(ReadBack(read, partial), -1);
  EXPECT_EQ(read.range.first, 4);

  MergeLayersAction merge(page[1], Layer(page[1], "Notes A"));
  MergeLayersAction back;
  ASSERT_EQ(ReadBack(back, Written(merge)), 0);
  EXPECT_EQ(back.targetPage, page[1]);
  EXPECT_EQ(back.targetLayer, Layer(page[1], "Notes A"));
  ActionDescriptor* target = Written(merge);
  ASSERT_EQ(DeletePageRange({1, 1}), 0);
  MergeLayersAction gone;
  EXPECT_EQ(ReadBack(gone, target), -71) << "the recorded page is gone";
  EXPECT_EQ(gone.targetPage, 0);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
