// The curve-text record: its size rule, shared styles, byte swapping,
// version upgrade and the checks of damaged blocks.
#include <cstring>
#include <string>
#include <vector>

#include "pathglyph_fixture.h"

namespace lm::pathglyph::testing {
namespace {

class RecordTest : public PathglyphTest {
 protected:
  CurveTextRecord* record_ = NewCurveTextRecord();
  ~RecordTest() override { FreeCurveTextRecord(record_); }

  static CurveTextStyleElement Style(int16_t size) {
    CurveTextStyleElement element{};
    element.style.font = 1;
    element.style.size = size;
    return element;
  }
  void Append(int16_t style, const std::string& text) {
    for (char c : text) {
      CurveTextChar entry{};
      entry.styleIndex = style;
      entry.txt[0] = uint8_t(c);
      entry.count = 1;
      ASSERT_TRUE(AppendCurveTextChar(&record_, entry));
    }
  }
  std::vector<std::byte> Bytes() {
    const auto* first = reinterpret_cast<const std::byte*>(record_);
    return {first, first + procs().GetBlockSize(record_)};
  }
};

TEST_F(RecordTest, BlockSizeRule) {
  struct Case {
    int64_t size, need, expected;
  };
  const Case cases[] = {
      {0, CurveTextNeed(0, 0), 1024},   // a new record with nothing in it
      {0, CurveTextNeed(13, 0), 2048},  // 13 styles need 1184
      {0, 1024, 2048},                  // a need of exactly 1024
      {3072, 1000, 1024},               // the need fell: shrunk
      {2048, 1024, 2048},               // 1024 .. 2048 stays
      {2048, 2048, 2048},
      {2048, 1023, 1024},
      {1024, 1184, 2048},  // grown
  };
  EXPECT_EQ(CurveTextNeed(13, 0), 1184);
  for (const Case& c : cases) {
    EXPECT_EQ(c.size == 0 ? CurveTextSizeForNeed(c.need) : FittedBlockSize(c.size, c.need), c.expected)
        << c.size << " / " << c.need;
  }
  EXPECT_EQ(procs().GetBlockSize(record_), 1024u);
  EXPECT_EQ(record_->firstDeletedStyle, kNoDeletedStyle);
  // The block follows the rule as it is fitted.
  MemBlock block = record_;
  ASSERT_EQ(procs().ResizeMemBlock(&block, 3072), 0);
  record_ = static_cast<CurveTextRecord*>(block);
  ASSERT_TRUE(FitCurveTextBlock(&record_, 3, 9));  // need 1004
  EXPECT_EQ(procs().GetBlockSize(record_), 1024u);
  ASSERT_TRUE(FitCurveTextBlock(&record_, 13, 0));
  EXPECT_EQ(procs().GetBlockSize(record_), 2048u);
}

TEST_F(RecordTest, InterningSharesEqualStylesAndReusesFreeSlots) {
  EXPECT_EQ(InternCurveTextStyle(&record_, Style(12)), 0);
  Append(0, "a");
  EXPECT_EQ(InternCurveTextStyle(&record_, Style(12)), 0);
  EXPECT_EQ(StyleTable(record_)[0].stCount, 2);  // raised, without a recount
  EXPECT_EQ(InternCurveTextStyle(&record_, Style(14)), 1);
  Append(1, "b");
  EXPECT_EQ(record_->numOfStyles, 2);
  // Every character of style 0 gone: a new style takes slot 0.
  RemoveCurveTextChars(record_, 0, 0);
  EXPECT_EQ(InternCurveTextStyle(&record_, Style(18)), 0);
  EXPECT_EQ(record_->numOfStyles, 2);
  EXPECT_EQ(record_->charArrayOffset, 2);
  EXPECT_EQ(StyleTable(record_)[0].style.size, 18);
  EXPECT_EQ(InternCurveTextStyle(nullptr, Style(9)), -1);
}

TEST_F(RecordTest, InterningIntoAFullTableMovesTheCharactersUp) {
  ASSERT_EQ(InternCurveTextStyle(&record_, Style(12)), 0);
  Append(0, "xy");
  const std::vector<CurveTextChar> before(CharTable(record_), CharTable(record_) + 2);
  EXPECT_EQ(InternCurveTextStyle(&record_, Style(20)), 1);
  EXPECT_EQ(record_->charArrayOffset, 2);
  EXPECT_EQ(record_->numOfStyles, 2);
  EXPECT_EQ(reinterpret_cast<std::byte*>(CharTable(record_)) - reinterpret_cast<std::byte*>(record_), 176 + 2 * 72);
  EXPECT_EQ(std::memcmp(CharTable(record_), before.data(), 2 * sizeof(CurveTextChar)), 0);
  EXPECT_EQ(StyleTable(record_)[1].style.size, 20);
  EXPECT_EQ(StyleTable(record_)[1].stCount, 1);
}

TEST_F(RecordTest, OutOfRangeIndexesReadEntryZeroAndTheDefaultStyle) {
  ASSERT_EQ(InternCurveTextStyle(&record_, Style(30)), 0);
  Append(0, "q");
  EXPECT_EQ(CurveTextCharAt(record_, 5), CharTable(record_));
  EXPECT_EQ(CurveTextCharAt(record_, -1), CharTable(record_));
  const CurveTextStyleElement* fallback = CurveTextStyleAt(record_, 3);
  EXPECT_NE(fallback, StyleTable(record_));
  EXPECT_EQ(fallback->style.font, 1);
  EXPECT_EQ(fallback->style.size, 12);
}

TEST_F(RecordTest, SwappingTwiceGivesTheSameBytes) {
  ASSERT_EQ(InternCurveTextStyle(&record_, Style(12)), 0);
  Append(0, "path");
  record_->pathOffset = F(-2);
  record_->versionNumber = kCurrentVersion;
  CharTable(record_)[1].center = {F(3.5), F(-7.25)};
  const std::vector<std::byte> native = Bytes();
  std::vector<std::byte> bytes = native;
  ASSERT_TRUE(SwapCurveTextBlock(bytes.data(), uint32_t(bytes.size()), false));
  EXPECT_NE(bytes, native);
  const auto* foreign = reinterpret_cast<const CurveTextHeader*>(bytes.data());
  EXPECT_EQ(foreign->versionNumber, int16_t(__builtin_bswap16(uint16_t(kCurrentVersion))));
  EXPECT_EQ(foreign->pathOffset, Fixed(__builtin_bswap32(uint32_t(F(-2)))));
  ASSERT_TRUE(SwapCurveTextBlock(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(bytes, native);
}

TEST_F(RecordTest, AChainRecordIsSwappedOnce) {
  const int32_t members[2] = {0x11223344, 0x55667788};
  std::vector<std::byte> chain(sizeof(CurveChainHead) + sizeof members);
  const CurveChainHead head{1, 60, int16_t(__builtin_bswap16(1)), int32_t(__builtin_bswap32(2)), 0, 0};
  std::memcpy(chain.data(), &head, sizeof head);
  for (int i = 0; i < 2; ++i) {
    const uint32_t swapped = __builtin_bswap32(uint32_t(members[i]));
    std::memcpy(chain.data() + sizeof head + 4 * i, &swapped, 4);
  }
  ASSERT_TRUE(SwapCurveTextChain(chain.data(), uint32_t(chain.size())));
  CurveChainHead read{};
  std::memcpy(&read, chain.data(), sizeof read);
  EXPECT_EQ(read.byteOrder, kChainNative);
  EXPECT_EQ(read.count, 2);
  EXPECT_EQ(read.one, 1);
  int32_t second = 0;
  std::memcpy(&second, chain.data() + sizeof head + 4, 4);
  EXPECT_EQ(second, members[1]);
  const std::vector<std::byte> once = chain;
  ASSERT_TRUE(SwapCurveTextChain(chain.data(), uint32_t(chain.size())));
  EXPECT_EQ(chain, once);
  // A count past the record is refused, and nothing is changed.
  std::vector<std::byte> bad = once;
  bad[0] = std::byte{1};
  const int32_t huge = int32_t(__builtin_bswap32(100));
  std::memcpy(bad.data() + 4, &huge, 4);
  const std::vector<std::byte> badBefore = bad;
  EXPECT_FALSE(SwapCurveTextChain(bad.data(), uint32_t(bad.size())));
  EXPECT_EQ(bad, badBefore);
}

TEST_F(RecordTest, UpgradeDropsTheFlagsOfTheOldestVersionOnly) {
  for (auto [version, flags] : {std::pair{kVersionNoFlags, 0u}, std::pair{kVersionWithFlags, 0x9u}}) {
    record_->versionNumber = version;
    record_->flags = 0x9;
    UpgradeCurveTextVersion(record_);
    EXPECT_EQ(record_->versionNumber, kCurrentVersion);
    EXPECT_EQ(record_->flags, flags) << version;
  }
}

TEST_F(RecordTest, DamagedBlocksAreRefusedBeforeAnythingIsRead) {
  ASSERT_EQ(InternCurveTextStyle(&record_, Style(12)), 0);
  Append(0, "ok ");
  record_->versionNumber = kCurrentVersion;
  const std::vector<std::byte> good = Bytes();
  ASSERT_EQ(CheckCurveTextBlock(good.data(), uint32_t(good.size()), true), nullptr);
  struct Case {
    const char* name;
    void (*damage)(CurveTextHeader&, std::vector<std::byte>&);
  };
  const Case cases[] = {
      {"characters past the block", [](CurveTextHeader& h, auto&) { h.numOfCharacters = 20000; }},
      {"styles past the block", [](CurveTextHeader& h, auto&) { h.charArrayOffset = 15; }},
      {"negative count", [](CurveTextHeader& h, auto&) { h.numOfCharacters = -1; }},
      {"numOfStyles past the table", [](CurveTextHeader& h, auto&) { h.numOfStyles = 2; }},
      {"style index past numOfStyles", [](CurveTextHeader&, auto& b) { b[176 + 72 + 60] = std::byte{1}; }},
      {"version", [](CurveTextHeader& h, auto&) { h.versionNumber = 10567; }},
      {"stored ink that is no index", [](CurveTextHeader&, auto& b) { b[176 + 8 + 12] = std::byte{7}; }},
      {"cut short", [](CurveTextHeader&, auto& b) { b.resize(150); }},
  };
  for (const Case& c : cases) {
    std::vector<std::byte> bytes = good;
    CurveTextHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    c.damage(header, bytes);
    if (bytes.size() >= sizeof header) std::memcpy(bytes.data(), &header, sizeof header);
    EXPECT_NE(CheckCurveTextBlock(bytes.data(), uint32_t(bytes.size()), true), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace lm::pathglyph::testing
