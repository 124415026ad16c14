// Layout item references on the sample layout: kinds, parents, depth, the
// tree's order and what may be done with an item.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "sdk/services/group_service.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAreArray;

class ItemsTest : public SheetdeckTest {
 protected:
  ItemsTest() { LoadSample(); }

  std::string PageName(PageRef p) {
    char name[kPageNameSize];
    pages().GetPageName(p, name, sizeof name);
    return name;
  }
  std::string LayerName(LayerRef layer) {
    char name[kLayerNameSize];
    pages().GetLayerName(layer, name, sizeof name);
    return name;
  }
  // "Page", "Page>Master", "Page/Layer", "Page>Master/Layer", and "#k" for the
  // k-th object of its layer.
  std::string Describe(const LayoutItem& item) {
    std::string text =
        item.contextPage != 0 ? PageName(item.contextPage) + ">" + PageName(item.page) : PageName(item.page);
    if (item.layer != 0) text += "/" + LayerName(item.layer);
    if (item.object != 0) {
      int32_t index = 0;
      pages().FindObjectIndex(item.layer, item.object, &index);
      text += "#" + std::to_string(index);
    }
    return text;
  }
  std::vector<std::string> Rows(const ExpansionStates& store) {
    std::vector<std::string> rows;
    LayoutItem item{};
    for (int32_t row = 1; ItemAtRow(store, row, &item); ++row) {
      rows.push_back(Describe(item));
      int32_t back = 0;
      EXPECT_TRUE(RowOfItem(store, &back, item));
      EXPECT_EQ(back, row) << rows.back();
    }
    return rows;
  }
};

TEST_F(ItemsTest, KindsAndParents) {
  const LayoutItem none = kNullItem;
  EXPECT_TRUE(IsPageItem(none));
  LayoutItem out{7, 7, 7, 7};
  EXPECT_FALSE(GetParentItem(none, &out));
  EXPECT_FALSE(GetParentItem({page[1], 0, 0, 0}, &out));
  EXPECT_EQ(out, (LayoutItem{7, 7, 7, 7})) << "left untouched";

  const LayoutItem masterRow{master, 0, page[2], 0};
  EXPECT_TRUE(IsPageItem(masterRow));
  EXPECT_TRUE(IsMasterItem(masterRow));
  EXPECT_FALSE(IsOwnItem(masterRow));
  EXPECT_TRUE(IsLastSibling(masterRow));
  EXPECT_FALSE(IsFirstSibling(masterRow));
  ASSERT_TRUE(GetParentItem(masterRow, &out));
  EXPECT_EQ(out, (LayoutItem{page[2], 0, 0, 0}));

  const LayerRef logo = Layer(master, "Logo");
  ASSERT_TRUE(GetParentItem({master, logo, page[2], 0}, &out));
  EXPECT_EQ(out, masterRow);
  PageRef context = 0, masterOut = 0;
  EXPECT_TRUE(GetMasterLayerContext({master, logo, page[2], 0}, &context, &masterOut));
  EXPECT_EQ(context, page[2]);
  EXPECT_EQ(masterOut, master);
  EXPECT_FALSE(GetMasterLayerContext(masterRow, &context, &masterOut));
  EXPECT_EQ(context, 0);
  EXPECT_TRUE(GetMasterContext(masterRow, &context));
  EXPECT_EQ(context, page[2]);
  EXPECT_EQ(ItemIndent(masterRow), 15);

  const LayerRef text = Layer(page[1], "Text A");
  const ObjectRef object = pages().GetObjectByIndex(text, 1);
  ASSERT_TRUE(GetParentItem({page[1], text, 0, object}, &out));
  EXPECT_EQ(out, (LayoutItem{page[1], text, 0, 0})) << "an object on its layer has the layer row as parent";
}

TEST_F(ItemsTest, AnObjectThreeGroupsDown) {
  GroupService& groups = *host_.host().services().group;
  const LayerRef text = Layer(page[1], "Text A");
  const ObjectRef object = pages().GetObjectByIndex(text, 1);
  ObjectPosition top{text, 1, 0};
  ASSERT_EQ(pages().RemoveObjectAt(&top), 0);
  ObjectRef held = object;
  for (int i = 0; i < 3; ++i) {
    const ObjectRef group = groups.NewGroup();
    ASSERT_EQ(groups.InsertChild(group, held, -1), 0);
    held = group;
  }
  ASSERT_EQ(pages().InsertObjectAt(&top, held), 0);

  EXPECT_EQ(GroupDepth(object), 3);
  const LayoutItem own{page[1], text, 0, object};
  EXPECT_EQ(ItemDepth(own), 5);
  EXPECT_EQ(ItemIndent(own), 75);
  const LayoutItem underMaster{master, text, page[1], object};
  EXPECT_EQ(ItemDepth(underMaster), 6);
  EXPECT_EQ(ItemIndent(underMaster), 90);
  EXPECT_EQ(GroupDepth(999999), 0) << "an object the host does not know";
  EXPECT_EQ(GetGroupKind(held), 1);
  EXPECT_EQ(GetGroupKind(groups.GetChild(held, 1)), 2);
  EXPECT_EQ(GetGroupKind(object), 3);
  EXPECT_TRUE(CanExpandItem({page[1], text, 0, held}));
  EXPECT_FALSE(CanExpandItem(own));

  // Opened all the way down, the rows reach the object inside its groups.
  MapStates open(true);
  int32_t row = 0;
  EXPECT_TRUE(RowOfItem(open, &row, own));
  LayoutItem at{};
  ASSERT_TRUE(ItemAtRow(open, row, &at));
  EXPECT_EQ(at, own);
  EXPECT_TRUE(IsFirstSibling(own));
  EXPECT_TRUE(IsLastSibling(own));
}

TEST_F(ItemsTest, TheTreeOrderOfTheSample) {
  const std::vector<std::string> golden = {
      "Master",
      "Master/Logo",
      "Master/Logo#1",
      "Master/Background",
      "Master/Background#1",
      "Intro",
      "Intro/Guides",
      "Intro/Notes A",
      "Intro/Notes A#1",
      "Intro/Text A",
      "Intro/Text A#1",
      "Intro>Master",
      "Intro>Master/Logo",
      "Intro>Master/Logo#1",
      "Intro>Master/Background",
      "Intro>Master/Background#1",
      "Body",
      "Body/Shared notes",
      "Body/Shared notes#1",
      "Body/Text B",
      "Body/Text B#1",
      "Body>Master",
      "Body>Master/Logo",
      "Body>Master/Logo#1",
      "Body>Master/Background",
      "Body>Master/Background#1",
      "End",
      "End/Shared notes",
      "End/Shared notes#1",
      "End/Text C",
      "End/Text C#1",
      "End>Master",
      "End>Master/Logo",
      "End>Master/Logo#1",
      "End>Master/Background",
      "End>Master/Background#1",
  };
  EXPECT_THAT(Rows(MapStates(true)), ElementsAreArray(golden));

  // Closed pages show their rows only; one open page shows its layers.
  MapStates some;
  some.Open('p', page[2]);
  EXPECT_THAT(Rows(some),
              ElementsAreArray({"Master", "Intro", "Body", "Body/Shared notes", "Body/Text B", "Body>Master", "End"}));
  int32_t row = 99;
  EXPECT_FALSE(RowOfItem(some, &row, {page[1], Layer(page[1], "Text A"), 0, 0})) << "inside a collapsed page";
  EXPECT_EQ(row, 0);
  LayoutItem item{1, 2, 3, 4};
  EXPECT_FALSE(ItemAtRow(some, 8, &item)) << "past the end";
}

TEST_F(ItemsTest, SharedLayersAreListedUnderTheMasterOnly) {
  const LayerRef logo = Layer(master, "Logo");
  MapStates open(true);
  int32_t row = 0;
  EXPECT_TRUE(RowOfItem(open, &row, {master, logo, 0, 0}));
  EXPECT_TRUE(RowOfItem(open, &row, {master, logo, page[2], 0}));
  for (PageRef p : {page[1], page[2], page[3]}) EXPECT_FALSE(RowOfItem(open, &row, {p, logo, 0, 0})) << p;

  // In a sheets document there is no master page, so no master rows.
  docs().current()->setup.layoutType = kLayoutSheets;
  EXPECT_EQ(GetMasterPage(), kNoRef);
  EXPECT_FALSE(RowOfItem(open, &row, {master, 0, page[2], 0}));
}

TEST_F(ItemsTest, WhatMayBeDoneWithAnItem) {
  const LayerRef textA = Layer(page[1], "Text A");
  EXPECT_EQ(ItemCapabilities({page[1], 0, 0, 0}), kCanMove | kCanCopy | kCanDelete);
  EXPECT_EQ(ItemCapabilities({master, 0, 0, 0}), uint32_t(kCanCopy)) << "the master page neither moves nor goes";
  EXPECT_EQ(ItemCapabilities({page[1], textA, 0, 0}), kCanShare | kCanMove | kCanCopy | kCanDelete);
  EXPECT_EQ(ItemCapabilities({master, Layer(master, "Logo"), page[1], 0}), 0u) << "not the page's own";
  const ObjectRef object = pages().GetObjectByIndex(textA, 1);
  EXPECT_EQ(ItemCapabilities({page[1], textA, 0, object}), kCanMove | kCanCopy | kCanDelete);
  procs().SetObjectFlags(object, kObjectLocked, 1);
  EXPECT_EQ(ItemCapabilities({page[1], textA, 0, object}), uint32_t(kCanCopy)) << "a locked object stays put";
  procs().SetObjectFlags(object, kObjectLocked, 0);

  // A page's only own layer may be neither moved nor deleted.
  ASSERT_TRUE(docs().SetCurrent(docs().NewDocument(kDocumentIllustration)));
  const PageRef lone = pages().GetCurrentPage();
  const uint32_t only = ItemCapabilities({lone, pages().GetLayerByIndex(lone, 1), 0, 0});
  EXPECT_EQ(only & (kCanMove | kCanDelete), 0u);
  EXPECT_NE(only & kCanCopy, 0u);
}

TEST_F(ItemsTest, WhatADropMayDo) {
  const LayerRef textA = Layer(page[1], "Text A"), textB = Layer(page[2], "Text B");
  const LayoutItem layerA{page[1], textA, 0, 0}, layerB{page[2], textB, 0, 0};
  EXPECT_EQ(DropCapabilities(layerA, {page[2], 0, 0, 0}), kCanMove | kCanCopy | kCanShare);
  EXPECT_EQ(DropCapabilities(layerA, {page[1], 0, 0, 0}), uint32_t(kCanCopy)) << "onto its own page row";
  EXPECT_EQ(DropCapabilities(layerA, {page[1], Layer(page[1], "Notes A"), 0, 0}), uint32_t(kCanMove | kCanCopy))
      << "reordering on its page";
  EXPECT_EQ(DropCapabilities(layerA, {master, 0, page[2], 0}), 0u) << "not onto a master row";
  const ObjectRef object = pages().GetObjectByIndex(textA, 1);
  EXPECT_EQ(DropCapabilities({page[1], textA, 0, object}, layerB), uint32_t(kCanMove | kCanCopy));
  EXPECT_TRUE(AcceptsDocumentObjects(layerB));
  EXPECT_FALSE(AcceptsDocumentObjects({page[1], textA, 0, object}));
  EXPECT_EQ(PageHasLayerOfKind(page[1], kLayerKindGuide), 1);
  EXPECT_EQ(PageHasLayerOfKind(page[2], kLayerKindGuide | kLayerKindGrid), 0);
  PageRef found = 0;
  LayerRef on = 0;
  EXPECT_TRUE(FindPageOfObject(object, &found, &on));
  EXPECT_EQ(found, page[1]);
  EXPECT_EQ(on, textA);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
