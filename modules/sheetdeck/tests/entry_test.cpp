// The module's entry: what it registers, how its menu items are enabled and
// explained, its preference blocks (converted, or refused when damaged), the
// palette's placing and the messages it answers.
#include <gmock/gmock.h>

#include "host/alerts.h"
#include "host/keyed_blocks.h"
#include "layout_tool_data.h"
#include "sdk/byte_order.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class EntryTest : public SheetdeckTest {
 protected:
  int32_t Choose(const char* text) { return ui().ChooseMenuItem(kHostMenuLayout, text); }
  std::string Help(int32_t command) {
    host_.host().ui().status().SetText(1, "");
    MenuCommandRecord record{nullptr, command};
    host_.Send(tool_, TM_MENU_HELP, &record);
    return host_.host().ui().status().field(1);
  }
  std::vector<int32_t> PrefWords(int32_t id) {
    PrefBlock block = procs().FindPrefBlock(kLayoutOwner, id, kAnyPrefBlockSize);
    std::vector<int32_t> words;
    if (block == 0) return words;
    const auto* bytes = static_cast<const uint8_t*>(procs().GetPrefBlockData(block));
    for (int32_t i = 0; i < procs().GetPrefBlockSize(block) / 4; ++i) words.push_back(int32_t(LoadLE32(bytes + 4 * i)));
    return words;
  }
};

TEST_F(EntryTest, RegistersItsItemsBlocksAndListener) {
  EXPECT_THAT(ui().MenuTexts(kHostMenuLayout), ElementsAre("Document Layout...", "Pages", "Layers"));
  EXPECT_THAT(ui().MenuTexts(kHostMenuPalettes), Contains("Document Layout..."));
  EXPECT_THAT(ui().MenuTexts(kHostMenuGrids), Contains("Document Setup..."));
  EXPECT_EQ(PrefWords(kLayoutPrefsId).size(), 9u);
  EXPECT_EQ(PrefWords(kColumnPrefsId).size(), 21u);
  const LayoutToolData& data = *ToolData();
  const int32_t shown[kColumnCount] = {1, 1, 0, 1, 1, 1, 1};
  for (int32_t k = 0; k < kColumnCount; ++k) {
    EXPECT_EQ(data.columns[k].shown, shown[k]) << k;
    EXPECT_EQ(data.columns[k].itemId, kDefaultColumns[k].itemId);
  }
  EXPECT_NE(data.stateSlot, 0);
  EXPECT_NE(GuideSuite(), nullptr);

  // An opened document gets its two blocks through the listener.
  LoadSample();
  DocBlock state = procs().FindDocBlock(kLayoutOwner, kDocumentStateId);
  ASSERT_NE(state, 0);
  EXPECT_EQ(procs().GetDocBlockSize(state), 4);
  DocBlock settings = procs().FindDocBlock(kLayoutOwner, kDocumentSettingsId);
  ASSERT_NE(settings, 0);
  ASSERT_EQ(procs().GetDocBlockSize(settings), 8);
  EXPECT_EQ(LoadLE32(procs().GetDocBlockData(settings)), 1u);
}

TEST_F(EntryTest, WithoutADocumentEveryItemIsDisabled) {
  for (const char* item : {"Document Layout...", "Delete...", "Insert...", "Go To...", "Next", "Previous",
                           "Hide Other Layers", "Show Other Layers", "Next Layer", "Previous Layer"}) {
    EXPECT_EQ(Choose(item), -1) << item;
  }
  EXPECT_EQ(Help(kCommandDelete), "");
  EXPECT_EQ(Help(kCommandInsert), "");
  EXPECT_EQ(Help(kCommandShowPalette), "Display Document Layout palette");
  EXPECT_EQ(Help(kCommandNextLayer), "Go to the next visable layer");
}

TEST_F(EntryTest, ItemsFollowTheDocument) {
  LoadSample();
  // An animation document of slides: its page-level items are frames.
  EXPECT_EQ(Help(kCommandNextPage), "Go to the next frame");
  EXPECT_EQ(Help(kCommandDelete), "Delete multiple frames");
  EXPECT_EQ(Help(kCommandGoTo), "Go to the specified frame");
  EXPECT_EQ(Choose("Next"), 1);
  EXPECT_THAT(ui().MenuTexts(kHostMenuLayout), ElementsAre("Document Layout...", "Frames", "Layers"));

  // One page with one layer: Next, Previous, Next Layer and Previous Layer go grey.
  const DocumentRef single = docs().NewDocument(kDocumentIllustration);
  ASSERT_TRUE(docs().SetCurrent(single));
  ASSERT_EQ(pages().CountItems(kItemListPalette), 1);
  ASSERT_EQ(pages().GetLayerCount(pages().GetCurrentPage()), 1);
  for (const char* item :
       {"Next", "Previous", "Next Layer", "Previous Layer", "Hide Other Layers", "Show Other Layers"}) {
    EXPECT_EQ(Choose(item), -1) << item;
  }
  EXPECT_EQ(Choose("Go To..."), 1);
}

TEST_F(EntryTest, NextAndPreviousWalkThePageLevelItemsRound) {
  LoadSample();
  ASSERT_EQ(pages().GetCurrentPage(), page[1]);
  EXPECT_EQ(Choose("Next"), 1);
  EXPECT_EQ(pages().GetCurrentPage(), page[2]);
  Choose("Next");
  Choose("Next");
  EXPECT_EQ(pages().GetCurrentPage(), master) << "past the last item: the first";
  Choose("Previous");
  EXPECT_EQ(pages().GetCurrentPage(), page[3]) << "before the first item: the last";
  EXPECT_EQ(host_.host().alerts().shown().size(), 0u);
}

TEST_F(EntryTest, PlacingThePaletteKeepsItWhereItWasForLargeCoordinates) {
  LayoutPlacePaletteRecord place{40, 70};
  EXPECT_EQ(host_.Send(tool_, TM_LAYOUT_PLACE_PALETTE, &place), 1);
  DialogWindow* palette = ToolData()->paletteWindow;
  ASSERT_NE(palette, nullptr);
  Rect16 frame{};
  procs().GetDialogItemRect(palette, 0, &frame);
  EXPECT_EQ(frame.top, 40);
  EXPECT_EQ(frame.left, 70);
  for (LayoutPlacePaletteRecord far : {LayoutPlacePaletteRecord{30000, 5}, LayoutPlacePaletteRecord{5, 31000}}) {
    EXPECT_EQ(host_.Send(tool_, TM_LAYOUT_PLACE_PALETTE, &far), 1);
    EXPECT_EQ(ToolData()->paletteWindow, palette) << "the same palette";
    procs().GetDialogItemRect(palette, 0, &frame);
    EXPECT_EQ(frame.top, 40);
    EXPECT_EQ(frame.left, 70);
  }
  EXPECT_TRUE(palette->visible);
}

TEST_F(EntryTest, AnswersTheMessagesItKnows) {
  EXPECT_EQ(host_.Send(tool_, 0x0B0000FF), 0);
  EXPECT_EQ(host_.Send(tool_, TM_LAYOUT_ACKNOWLEDGE), 1);

  // The settings block's two words are swapped; a block of another size is refused.
  LoadSample();
  MemBlock stored = procs().AllocMemBlock(8, 0);
  StoreLE32(stored, 1);
  StoreLE32(static_cast<uint8_t*>(stored) + 4, 3);
  SettingsStreamRecord swap{};
  swap.id = kDocumentSettingsId;
  swap.block = stored;
  EXPECT_EQ(host_.Send(tool_, TM_SETTINGS_SWAP, &swap), 1);
  EXPECT_EQ(swap.handled, 1u);
  EXPECT_EQ(swap.ok, 1u);
  EXPECT_EQ(LoadBE32(stored), 1u);
  EXPECT_EQ(LoadBE32(static_cast<uint8_t*>(stored) + 4), 3u);
  ASSERT_EQ(procs().ResizeMemBlock(&stored, 6), 0);
  swap = {};
  swap.id = kDocumentSettingsId;
  swap.block = stored;
  host_.Send(tool_, TM_SETTINGS_SWAP, &swap);
  EXPECT_EQ(swap.ok, 0u) << "a block of another size is refused";
  EXPECT_EQ(LoadBE32(stored), 1u) << "and left as it was";
  procs().FreeMemBlock(stored);
}

class PrefsTest : public SheetdeckTest {
 protected:
  PrefsTest() : SheetdeckTest(false) {}
  void Store(int32_t id, const std::vector<int32_t>& words) {
    PrefBlock block = procs().NewPrefBlock(kLayoutOwner, id);
    ASSERT_NE(procs().SetPrefBlockSize(block, int32_t(words.size() * 4)), 0);
    auto* bytes = static_cast<uint8_t*>(procs().GetPrefBlockData(block));
    for (size_t i = 0; i < words.size(); ++i) StoreLE32(bytes + 4 * i, uint32_t(words[i]));
  }
  std::vector<int32_t> Words(int32_t id) {
    PrefBlock block = procs().FindPrefBlock(kLayoutOwner, id, kAnyPrefBlockSize);
    const auto* bytes = static_cast<const uint8_t*>(procs().GetPrefBlockData(block));
    std::vector<int32_t> words;
    for (int32_t i = 0; i < procs().GetPrefBlockSize(block) / 4; ++i) words.push_back(int32_t(LoadLE32(bytes + 4 * i)));
    return words;
  }
  size_t Alerts() { return host_.host().alerts().shown().size(); }
};

TEST_F(PrefsTest, OlderLayoutBlocksAreConvertedInPlace) {
  host_.host().globals().hostModeValue = 1;
  Store(kLayoutPrefsId, {2, 0, 0x2000000, 0x3000000, 1, 300, 250});
  StartModule();
  EXPECT_THAT(Words(kLayoutPrefsId), ElementsAre(2, 0, 0x2000000, 0x3000000, 1, 3, 3, 300, 250));
  EXPECT_EQ(Alerts(), 0u);
}

TEST_F(PrefsTest, ThirtyTwoByteBlocksKeepTheirUnits) {
  Store(kLayoutPrefsId, {2, 1, 0x2000000, 0x3000000, 0, 4, 310, 260});
  StartModule();
  EXPECT_THAT(Words(kLayoutPrefsId), ElementsAre(2, 1, 0x2000000, 0x3000000, 0, 4, 4, 310, 260));
}

TEST_F(PrefsTest, DamagedBlocksGiveTheDefaultsWithOneReport) {
  Store(kLayoutPrefsId, {9, 9, 9});
  Store(kColumnPrefsId, std::vector<int32_t>(20, 7));  // 80 bytes
  StartModule();
  EXPECT_THAT(Words(kLayoutPrefsId), ElementsAre(1, 0, 612 << 16, 792 << 16, 0, 1, 1, 268, 218));
  const std::vector<int32_t> columns = Words(kColumnPrefsId);
  ASSERT_EQ(columns.size(), 21u);
  std::vector<int32_t> expected;
  for (const LayoutColumn& c : kDefaultColumns) expected.insert(expected.end(), {c.itemId, c.width, c.shown});
  EXPECT_THAT(columns, ElementsAreArray(expected));
  EXPECT_EQ(ToolData()->columns[2].shown, 0) << "the master column starts hidden";
  EXPECT_EQ(Alerts(), 2u) << "one report per damaged block";
}

TEST_F(PrefsTest, ShownColumnsComeFromTheStoredBlock) {
  std::vector<int32_t> words;
  for (const LayoutColumn& c : kDefaultColumns) words.insert(words.end(), {c.itemId, c.width, 1});
  words[3 * 4 + 2] = 0;  // the lock column hidden
  Store(kColumnPrefsId, words);
  StartModule();
  EXPECT_EQ(ToolData()->columns[2].shown, 1);
  EXPECT_EQ(ToolData()->columns[4].shown, 0);
  EXPECT_EQ(Alerts(), 0u);
}

TEST_F(PrefsTest, SavedOptionsStoreOnlyTheShownWords) {
  std::vector<int32_t> words;
  for (int32_t k = 0; k < kColumnCount; ++k) words.insert(words.end(), {900 + k, 20 + k, 1});
  Store(kColumnPrefsId, words);
  StartModule();
  ToolData()->columns[1].shown = 0;
  ToolData()->columns[1].width = 99;
  SavePaletteOptions(nullptr, tool_);
  words[3 * 1 + 2] = 0;
  EXPECT_THAT(Words(kColumnPrefsId), ElementsAreArray(words)) << "ids and widths are not written";

  procs().SetPrefBlockSize(procs().FindPrefBlock(kLayoutOwner, kColumnPrefsId, kAnyPrefBlockSize), 80);
  ToolData()->columns[0].shown = 0;
  SavePaletteOptions(nullptr, tool_);
  EXPECT_EQ(Words(kColumnPrefsId)[2], 1) << "a block of another size is not written";
}

}  // namespace
}  // namespace lm::sheetdeck::testing
