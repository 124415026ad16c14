// Copies and shares of layers on the sample: where copies go, what a share
// leaves alone, that a failure leaves no copy belonging to no page, and the
// recorded target lists of Duplicate and Share Layer read back whole or not
// at all.
#include <set>
#include <vector>

#include "host/undo.h"
#include "layer_copies.h"
#include "layer_list_actions.h"
#include "layout_new_items.h"
#include "palette/layer_duplicates.h"
#include "palette/master_links.h"
#include "sdk/services/action_service.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

class LayerCopiesTest : public SheetdeckTest {
 protected:
  LayerCopiesTest() { LoadSample(); }
  std::vector<LayerRef> LayersOf(PageRef on) {
    std::vector<LayerRef> out;
    for (int32_t i = 1; i <= pages().GetLayerCount(on); ++i) out.push_back(pages().GetLayerByIndex(on, i));
    return out;
  }
  std::string NameOf(LayerRef layer) {
    char text[kLayerNameSize] = {};
    pages().GetLayerName(layer, text, sizeof text);
    return text;
  }
  // A block of LayoutItems naming `targets`, as the chooser hands them.
  MemBlock Targets(const std::vector<PageRef>& targets) {
    MemBlock block = nullptr;
    EXPECT_EQ(procs().NewMemBlock(&block, uint32_t(targets.size() * sizeof(LayoutItem))), 0);
    for (size_t i = 0; i < targets.size(); ++i) static_cast<LayoutItem*>(block)[i] = LayoutItem{targets[i], 0, 0, 0};
    return block;
  }
};

TEST_F(LayerCopiesTest, CopiesGoOnTopUnnamedAndFromTheMasterOntoEveryLinkedPage) {
  const LayerRef text = Layer(page[1], "Text A");
  std::vector<LayerRef> copies;
  ASSERT_EQ(CopyLayersToPage(page[2], pages().GetLayerCount(page[2]) + 1, {text}, &copies), 0);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(LayersOf(page[2]).back(), copies[0]);
  EXPECT_EQ(NameOf(copies[0]), "Text A") << "a duplicate takes no suffix";
  EXPECT_EQ(pages().GetObjectCount(copies[0]), pages().GetObjectCount(text));
  EXPECT_NE(pages().GetObjectByIndex(copies[0], 1), pages().GetObjectByIndex(text, 1));
  EXPECT_EQ(pages().IsLayerEditable(copies[0]), 1) << "tools may change the copy";

  const size_t before = LayersOf(page[1]).size();
  EXPECT_EQ(CopyLayersToPage(page[1], 0, {text}, &copies), 0);
  EXPECT_EQ(LayersOf(page[1]).size(), before) << "position 0 does nothing";

  // Onto the master at 3: every page linked to it shows the copy at 3 too.
  ASSERT_EQ(CopyLayersToPage(master, 3, {text}, &copies), 0);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(pages().IsLayerEditable(copies[0]), 1);
  for (PageRef on : {master, page[1], page[2], page[3]}) {
    ASSERT_GE(LayersOf(on).size(), 3u) << on;
    EXPECT_EQ(LayersOf(on)[2], copies[0]) << on;
  }
}

TEST_F(LayerCopiesTest, AFailedCopyEmptiesTheListAndLeavesNoLayerOnNoPage) {
  const LayerRef text = Layer(page[1], "Text A"), notes = Layer(page[1], "Notes A");
  const LayerRef before = pages().NewLayer("before");
  std::vector<LayerRef> copies{12345};
  // The second layer cannot be copied: the first copy stays placed.
  EXPECT_NE(CopyLayersToPage(page[2], 1, {text, LayerRef(987654)}, &copies), 0);
  EXPECT_TRUE(copies.empty());
  EXPECT_EQ(NameOf(LayersOf(page[2]).front()), "Text A");
  // A page that does not exist: the copy made for it is freed.
  EXPECT_NE(CopyLayersToPage(PageRef(987654), 1, {notes}, &copies), 0);
  EXPECT_TRUE(copies.empty());
  const LayerRef after = pages().NewLayer("after");
  for (LayerRef ref = before + 1; ref < after; ++ref) {
    const host::Layer* layer = docs().FindLayer(ref);
    if (layer != nullptr) {
      EXPECT_FALSE(layer->instances.empty()) << "layer " << ref << " is on no page";
    }
  }
}

TEST_F(LayerCopiesTest, SharingSkipsPagesThatHoldTheLayerAndTheMaster) {
  const LayerRef text = Layer(page[1], "Text A"), shared = Layer(page[2], "Shared notes");
  const std::vector<LayerRef> onMaster = LayersOf(master), onBody = LayersOf(page[2]);
  EXPECT_EQ(ShareLayersToPage(master, 1, {text}), 0);
  EXPECT_EQ(LayersOf(master), onMaster);
  EXPECT_EQ(ShareLayersToPage(page[2], 1, {shared}), 0);
  EXPECT_EQ(LayersOf(page[2]), onBody) << "the page holds it already";
  const int32_t instances = pages().GetLayerInstanceCount(text);
  ASSERT_EQ(ShareLayersToPage(page[2], int32_t(onBody.size()) + 1, {shared, text}), 0);
  EXPECT_EQ(LayersOf(page[2]).back(), text);
  EXPECT_EQ(pages().GetLayerInstanceCount(text), instances + 1);
}

TEST_F(LayerCopiesTest, DuplicatingOntoTwoPagesIsOneUndoStep) {
  const LayerRef notes = Layer(page[1], "Notes A");
  MemBlock targets = Targets({page[2], page[3]});
  const size_t steps = host_.host().undo().UndoStepCount();
  ASSERT_EQ(DuplicateLayersOnto({notes}, targets), 0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Duplicate Layer");
  EXPECT_EQ(NameOf(LayersOf(page[2]).back()), "Notes A");
  EXPECT_EQ(NameOf(LayersOf(page[3]).back()), "Notes A");
  ASSERT_EQ(ShareLayersOnto({notes}, targets), 0);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Duplicate Layer");
  EXPECT_EQ(LayersOf(page[3]).back(), notes);
  procs().FreeMemBlock(targets);
}

std::string PageName(PageService& pages, PageRef page) {
  char name[kPageNameSize] = {};
  pages.GetPageName(page, name, sizeof name);
  return name;
}

TEST_F(LayerCopiesTest, ADuplicatedPageSharesItsSharedLayersAndCopiesItsOwn) {
  const std::vector<LayerRef> intro = LayersOf(page[1]);
  std::vector<PageRef> copies;
  const int32_t end = pages().GetPageIndex(page[3]);
  ASSERT_EQ(DuplicatePages(end, 1, {page[1]}, &copies), 0);
  ASSERT_EQ(copies.size(), 1u);
  const PageRef copy = copies[0];
  EXPECT_EQ(pages().GetPageIndex(copy), end + 1);
  EXPECT_EQ(PageName(pages(), copy), "Intro Copy");
  int32_t linked = 0;
  pages().GetLinkedItem(copy, kLinkMaster, &linked);
  EXPECT_EQ(linked, 1);
  const std::vector<LayerRef> made = LayersOf(copy);
  ASSERT_EQ(made.size(), intro.size());
  for (size_t j = 0; j < intro.size(); ++j) {
    const bool shared = pages().IsLayerShared(intro[j]) != 0;
    EXPECT_EQ(made[j] == intro[j], shared) << j;
    EXPECT_EQ(NameOf(made[j]), NameOf(intro[j])) << j;
    if (!shared) {
      EXPECT_EQ(pages().IsLayerShared(made[j]), 0) << j;
      EXPECT_EQ(pages().GetObjectCount(made[j]), pages().GetObjectCount(intro[j])) << j;
    }
  }
  // A copy of the copy takes no second suffix.
  ASSERT_EQ(DuplicatePages(pages().GetPageIndex(copy), 1, {copy}, &copies), 0);
  EXPECT_EQ(PageName(pages(), copies[0]), "Intro Copy");
}

TEST_F(LayerCopiesTest, UnlinkingLeavesCopiesOfTheMastersLayersAndLinkingSharesThemAgain) {
  const std::vector<LayerRef> masters = LayersOf(master);
  ASSERT_EQ(masters.size(), 2u);
  const size_t steps = host_.host().undo().UndoStepCount();
  EXPECT_EQ(LinkMaster(page[1]), 0);
  EXPECT_EQ(UnlinkMaster(master), 0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps) << "a linked page and the master: nothing";
  ASSERT_EQ(UnlinkMaster(page[1]), 0);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Unlink Master");
  std::vector<LayerRef> intro = LayersOf(page[1]);
  ASSERT_EQ(intro.size(), 5u);
  EXPECT_EQ(NameOf(intro[0]), "Background Copy");
  EXPECT_EQ(NameOf(intro[1]), "Logo Copy");
  EXPECT_EQ(pages().IsLayerShared(intro[0]), 0);
  int32_t linked = 1;
  pages().GetLinkedItem(page[1], kLinkMaster, &linked);
  EXPECT_EQ(linked, 0);
  EXPECT_EQ(LayersOf(page[2])[0], masters[0]) << "the other pages keep the master's layers";
  EXPECT_EQ(UnlinkMaster(page[1]), 0);
  EXPECT_EQ(LayersOf(page[1]), intro) << "an unlinked page: nothing";

  ASSERT_EQ(LinkMaster(page[1]), 0);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Link Master");
  intro = LayersOf(page[1]);
  ASSERT_EQ(intro.size(), 7u);
  EXPECT_EQ(intro[0], masters[0]);
  EXPECT_EQ(intro[1], masters[1]);
  EXPECT_EQ(NameOf(intro[2]), "Background Copy");
  pages().GetLinkedItem(page[1], kLinkMaster, &linked);
  EXPECT_EQ(linked, 1);
}

// The keys of a descriptor in their order, with the item references' values.
std::vector<std::pair<uint32_t, int32_t>> KeysOf(ActionDescriptor* descriptor) {
  ActionService& actions = *Services().action;
  uint32_t required[] = {0};
  ActionReader* reader = actions.OpenReader(descriptor, required);
  std::vector<std::pair<uint32_t, int32_t>> keys;
  uint32_t key = 0, type = 0;
  while (actions.GetNextKey(reader, &key, &type) != 0) {
    int32_t value = 0;
    if (type == kTypeItemReference) actions.ReadItemReference(reader, &value, 0, 0);
    if (type == kTypeInteger) actions.ReadInteger(reader, &value);
    keys.emplace_back(key, value);
  }
  actions.CloseReader(0, reader);
  return keys;
}

TEST_F(LayerCopiesTest, RecordedTargetListsReadBackWholeOrNotAtAll) {
  ActionService& actions = *Services().action;
  std::vector<PageRef> fourteen;
  for (int32_t i = 0; i < 14; ++i) fourteen.push_back(page[1 + i % 3]);
  MemBlock targets = Targets(fourteen);
  LayerListAction written(kDuplicateLayerActionId, targets);
  procs().FreeMemBlock(targets);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(written.WriteParameters(&descriptor), 0);
  std::multiset<uint32_t> keys;
  int32_t further = 0;
  for (const auto& [key, value] : KeysOf(descriptor)) {
    keys.insert(key);
    if (key == 29847) further = value;
  }
  EXPECT_EQ(keys.count(29844), 1u);
  EXPECT_EQ(keys.count(29845), 11u);
  EXPECT_EQ(keys.count(29846), 3u);
  EXPECT_EQ(further, 3);
  LayerListAction read(kDuplicateLayerActionId);
  ASSERT_EQ(read.ReadParameters(descriptor), 0);
  actions.DisposeDescriptor(descriptor);
  ASSERT_EQ(read.targetCount, 14);
  for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(static_cast<const LayoutItem*>(read.targets)[i].page, fourteen[i]) << i;

  // Three announced, two given: refused, the list read before kept.
  ActionWriter* writer = actions.NewWriter();
  actions.PutInteger(writer, kKeyStandard, kStandardValue);
  actions.PutInteger(writer, 29844, 3);
  actions.PutItemReference(writer, 29845, page[1]);
  actions.PutItemReference(writer, 29845, page[2]);
  ActionDescriptor* shortList = nullptr;
  actions.CloseWriter(0, writer, &shortList);
  EXPECT_NE(read.ReadParameters(shortList), 0);
  actions.DisposeDescriptor(shortList);
  EXPECT_EQ(read.targetCount, 14);
  // A page that is gone reads as unresolved.
  writer = actions.NewWriter();
  actions.PutInteger(writer, kKeyStandard, kStandardValue);
  actions.PutInteger(writer, 29848, 1);
  actions.PutItemReference(writer, 29849, PageRef(987654));
  ActionDescriptor* gone = nullptr;
  actions.CloseWriter(0, writer, &gone);
  LayerListAction share(kShareLayerActionId);
  EXPECT_EQ(share.ReadParameters(gone), -71);
  actions.DisposeDescriptor(gone);
  EXPECT_EQ(share.targets, nullptr);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
