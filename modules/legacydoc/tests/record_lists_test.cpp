// Record lists, pair look-ups, the tag directory (with the page list a save
// adds to it) and the slide settings of both layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_host.h"
#include "sdk/byte_order.h"
#include "storage/memory_pipes.h"
#include "v3/document_reader.h"
#include "v3/page_map.h"
#include "v3/record_lists.h"
#include "v3/tags.h"
#include "v3_fixture.h"

namespace {

using namespace lm::legacydoc;

class RecordListTest : public ::testing::Test {
 protected:
  // The generator's default (Windows) fixture, read into `reader`.
  void ReadFixture(DocumentReader& reader) {
    const fixtures::Bytes bytes = fixtures::BuildFixture(fixtures::FixtureOptions{});
    CMemInputPipe pipe;
    pipe.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(reader.Read(pipe, uint32_t(bytes.size())).status, 0);
  }
  fixtures::EngineHost engine;
};

TEST_F(RecordListTest, AppendsGrowTheBlockByOneElement) {
  RecordList list = NewRecordList(4);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(RecordListCount(list), 0);
  for (uint32_t value : {7u, 8u, 9u}) ASSERT_EQ(AppendToRecordList(&list, &value), 1);
  EXPECT_EQ(RecordListCount(list), 3);
  EXPECT_EQ(engine.host.procs().GetBlockSize(list), 20u);
  uint32_t second = 0;
  ASSERT_TRUE(GetRecordListItem(list, 2, &second));
  EXPECT_EQ(second, 8u);
  EXPECT_EQ(RecordListItem(list, 0), nullptr);
  EXPECT_EQ(RecordListItem(list, 4), nullptr);
  EXPECT_FALSE(GetRecordListItem(list, 4, &second));
  ASSERT_EQ(SetRecordListBytes(&list, 10), 1);
  EXPECT_EQ(RecordListCount(list), 2);
  FreeRecordList(list);
}

TEST_F(RecordListTest, PairsMatchWithWildcards) {
  RecordList pairs = NewPairList();
  EXPECT_EQ(FindPair(pairs, {-1, 7, 0}), -1);
  for (const Pair& pair : {Pair{100, 3, 0}, Pair{200, 7, 0}, Pair{300, 7, 0}}) ASSERT_EQ(AppendPair(&pairs, pair), 1);
  EXPECT_EQ(FindPair(pairs, {-1, 7, 0}), 2);
  EXPECT_EQ(FindPair(pairs, {300, -1, 0}), 3);
  EXPECT_EQ(FindPair(pairs, {100, 7, 0}), -1);
  FreeRecordList(pairs);
}

TEST_F(RecordListTest, TagsAndWindowsSlideSettings) {
  DocumentReader reader;
  ReadFixture(reader);
  if (HasFatalFailure()) return;
  int32_t entry = 0;
  ASSERT_TRUE(FindTag(reader, kTagPeep, kTagData, 1, &entry));
  EXPECT_EQ(entry, 2);  // past the entry numbered 2
  EXPECT_FALSE(FindTag(reader, kTagPeep, kTagData, 3, &entry));
  EXPECT_EQ(entry, 2);
  SlideSettings settings{};
  int16_t master = -1;
  ASSERT_TRUE(ReadSlideSettings(reader, kTagPeep, kTagData, 1, 0, &settings, &master));
  EXPECT_EQ(settings.first, 1);
  EXPECT_EQ(settings.flags, 0);
  EXPECT_EQ(settings.value, 7);
  EXPECT_EQ(master, 3);
  // The entry numbered 2 names no master layer: its +6 is 0, its +8 ignored.
  ASSERT_TRUE(ReadSlideSettings(reader, kTagPeep, kTagData, 2, 0, &settings, &master));
  EXPECT_EQ(master, 0);
  EXPECT_FALSE(ReadSlideSettings(reader, kTagPeep, kTagData, 5, 0, &settings, &master));
}

TEST_F(RecordListTest, MacintoshSlideSettingsFromAnObjectsData) {
  fixtures::FixtureOptions options;
  options.windows = false;
  options.version = 105;
  options.objects = 4;
  fixtures::Bytes bytes = fixtures::BuildFixture(options);
  CMemInputPipe pipe;
  pipe.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
  DocumentReader reader;
  ASSERT_EQ(reader.Read(pipe, uint32_t(bytes.size())).status, 0);
  // Objects 1 and 2 hold consecutive 8-byte data; settings stored there as
  // the Macintosh layout (big-endian) of 18 bytes.
  struct Case {
    uint16_t flags;
    uint32_t value;
    int16_t expectedValue, expectedFlags, expectedMaster;
  };
  for (const Case& c : {Case{0, 0, 5, 0, 0}, Case{7, 12u << 16 | 0x8000, 12, 0x10, 1}}) {
    uint8_t* data = reader.DataOf(1);
    lm::StoreBE16(data, c.flags);
    lm::StoreBE32(data + 2, c.value);
    SlideSettings settings{};
    int16_t master = -1;
    ASSERT_TRUE(ReadSlideSettings(reader, kTagPeep, kTagData, 1, 1, &settings, &master));
    EXPECT_EQ(settings.value, c.expectedValue);
    EXPECT_EQ(settings.flags, c.expectedFlags);
    EXPECT_EQ(master, c.expectedMaster);
  }
  // The last object's data is too short for the record.
  SlideSettings settings{};
  int16_t master = -1;
  EXPECT_FALSE(ReadSlideSettings(reader, kTagPeep, kTagData, 1, 4, &settings, &master));
}

TEST(PageMapTest, PagesRoundTripAndDamagedListsAreIgnored) {
  const std::string longName(200, 'x');
  const std::vector<StoredPage> pages{{"Shapes", 1}, {"Groups", 2}, {"", 0}, {longName, 1}};
  const std::vector<uint8_t> data = EncodePageMap(pages);
  ASSERT_EQ(data.size(), 2 + 4 * 130u);
  EXPECT_EQ(lm::LoadLE16(data.data()), 4);
  EXPECT_EQ(lm::LoadLE16(data.data() + 2 + 130), 2);
  EXPECT_EQ(data[2 + 130 + 2], 6);  // "Groups", length-prefixed
  const std::vector<StoredPage> back = DecodePageMap(data.data(), uint32_t(data.size()), 4);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[1].name, "Groups");
  EXPECT_EQ(back[1].layerCount, 2);
  EXPECT_EQ(back[2].name, "");
  EXPECT_EQ(back[3].name, std::string(127, 'x'));
  // A list that is cut short, that gives the layers another count than the
  // file holds, or that names a negative count is not used.
  std::vector<uint8_t> negative = data;
  lm::StoreLE16(negative.data() + 2, 0xFFFF);
  const struct {
    const char* why;
    std::vector<uint8_t> bytes;
    int32_t layers;
  } refused[] = {{"cut short", {data.begin(), data.end() - 1}, 4},
                 {"more layers than listed", data, 5},
                 {"fewer layers than listed", data, 3},
                 {"negative count", negative, 4},
                 {"no pages", {0, 0}, 0}};
  for (const auto& c : refused)
    EXPECT_TRUE(DecodePageMap(c.bytes.data(), uint32_t(c.bytes.size()), c.layers).empty()) << c.why;
}

TEST_F(RecordListTest, AnAddedTagIsFoundWithItsData) {
  DocumentReader reader;
  ReadFixture(reader);
  if (HasFatalFailure()) return;
  const int32_t entries = reader.TagDirectory().GetSize() / 64;
  const std::vector<uint8_t> data = EncodePageMap({{"One", int16_t(reader.LayerCount())}});
  ASSERT_TRUE(AddTag(reader, kTagPage, kTagList, 1, data));
  int32_t entry = 0;
  ASSERT_TRUE(FindTag(reader, kTagPage, kTagList, 1, &entry));
  EXPECT_EQ(entry, entries + 1);
  // The entry keeps the codes in reading order.
  const auto* stored = static_cast<const uint8_t*>(reader.TagDirectory().GetPtr()) + 64 * entries;
  EXPECT_EQ(std::memcmp(stored, "PageList", 8), 0);
  const std::vector<StoredPage> pages = ReadPageMap(reader);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].name, "One");
  // The slide settings before it are still found.
  EXPECT_TRUE(FindTag(reader, kTagPeep, kTagData, 1, nullptr));
}

}  // namespace
