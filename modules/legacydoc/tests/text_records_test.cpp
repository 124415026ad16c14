// Text blocks read without a document: where the runs and styles lie, and
// blocks whose counts do not add up.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "import/text_records.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm::legacydoc;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint16_t v) { lm::StoreLE16(b.data() + at, v); }
void Put32(Bytes& b, size_t at, uint32_t v) { lm::StoreLE32(b.data() + at, v); }

// A current-layout block of `chars` in two runs (from 0 and from `split`),
// styles 0 (font 2, 24 points, red) and 1 (font 1, bold, 9 points).
Bytes Block(const std::string& chars, uint32_t split) {
  const size_t padded = chars.size() + chars.size() % 2;
  const size_t runArea = 20 + 6 * 3, styleArea = 2 * kStoredTextStyleSize;
  Bytes b(kTextHeaderSize + padded + runArea + styleArea, 0);
  Put16(b, 14, uint16_t(kCurrentTextLayout));
  Put32(b, 18, uint32_t(chars.size()));
  Put32(b, 26, uint32_t(runArea));
  Put32(b, 34, uint32_t(styleArea));
  std::copy(chars.begin(), chars.end(), b.begin() + kTextHeaderSize);
  const size_t runs = kTextHeaderSize + padded;
  Put16(b, runs, 2);
  Put16(b, runs + 2, 2);
  const uint32_t firsts[3] = {0, split, uint32_t(chars.size())};
  const uint16_t styleOf[3] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    Put32(b, runs + 20 + 6 * size_t(i), firsts[i]);
    Put16(b, runs + 24 + 6 * size_t(i), styleOf[i]);
  }
  const size_t styles = runs + runArea;
  Put16(b, styles, 1);
  Put16(b, styles + 6, 2);
  Put16(b, styles + 10, 24);
  Put16(b, styles + 12, 65535);
  Put32(b, styles + 18, 0x8000);
  Put16(b, styles + 50 + 6, 1);
  b[styles + 50 + 8] = 1;
  Put16(b, styles + 50 + 10, 9);
  return b;
}

// The block with a one-entry line table, its layout record (line arrays of
// 8, 4 and 8 bytes) and a first tab list of `tabs` bytes holding these tab
// stops; the stored sizes of both tab lists as given.
Bytes WithTabs(Bytes b, const std::vector<std::array<uint32_t, 3>>& tabs, uint32_t list1, uint32_t list2) {
  Put32(b, 30, 16);
  const size_t layout = b.size() + 16;
  b.resize(layout + 120 + 20, 0);
  Put16(b, layout + 10, 1);
  Put32(b, layout + 12, 8);
  Put32(b, layout + 16, 4);
  Put32(b, layout + 20, 8);
  Put32(b, layout + 24, list1);
  Put32(b, layout + 28, list2);
  for (const auto& [position, kind, fill] : tabs) {
    b.resize(b.size() + 6);
    Put32(b, b.size() - 6, position);
    Put16(b, b.size() - 2, uint16_t(kind | fill << 8));
  }
  return b;
}

TEST(TextRecords, TabStopsComeFromTheFirstTabListAfterTheLineArrays) {
  const Bytes b = WithTabs(Block("Hello", 2), {{72u << 16, 0, 0}, {0x908000, 2, '.'}, {5, 3, 0}}, 16, 0);
  StoredText text;
  ASSERT_TRUE(DecodeTextBlock(b.data(), uint32_t(b.size()), true, &text));
  // 16 bytes hold two whole entries; the rest of the list is skipped.
  ASSERT_EQ(text.tabs.size(), 2u);
  EXPECT_EQ(text.tabs[0].position, 72 << 16);
  EXPECT_EQ(text.tabs[0].kind, 0);
  EXPECT_EQ(text.tabs[1].position, 0x908000);
  EXPECT_EQ(text.tabs[1].kind, 2);
  EXPECT_EQ(text.tabs[1].leader, '.');
  EXPECT_EQ(text.runs.size(), 2u);
  EXPECT_EQ(text.lineCount, 1);
  EXPECT_EQ(text.lineStarts, std::vector<uint32_t>{0});
  // Either tab list running past the block leaves it not adding up.
  for (const auto& [list1, list2] : {std::pair{19u, 0u}, std::pair{18u, 1u}, std::pair{0u, 0x80000000u}}) {
    const Bytes past = WithTabs(Block("Hello", 2), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, list1, list2);
    EXPECT_FALSE(DecodeTextBlock(past.data(), uint32_t(past.size()), true, &text)) << list1 << " " << list2;
  }
}

TEST(TextRecords, TheFirstDifferingLineStartSaysWhetherToWidenTheText) {
  StoredText text;
  text.lineCount = 3;
  text.lineStarts = {0, 8, 19};
  struct Case {
    std::vector<int32_t> host;  // the host's starts, its end last
    int32_t wanted;
  } const cases[] = {
      {{0, 8, 19, 27}, 0},      {{0, 14, 27}, 1},        {{0, 6, 19, 27}, -1}, {{0, 8, 27}, 1},
      {{0, 8, 19, 24, 27}, -1}, {{0, 9, 12, 20, 27}, 1},  // the second line decides, not the later ones
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareLineBreaks(text, c.host.data(), int32_t(c.host.size()) - 1), c.wanted) << c.host[1];
  EXPECT_EQ(CompareLineBreaks(text, nullptr, 0), 1);
}

// The file's line heights: the first lineCount entries of the line table
// add up to the text's height, which the host's lines are spaced to when it
// broke the text into as many lines.
TEST(TextRecords, TheHostsLinesAreSpacedToTheFilesHeight) {
  Bytes b = WithTabs(Block("Hello", 2), {}, 0, 0);
  const size_t lines = b.size() - 140 - 16;
  Put32(b, lines, 30u << 16);
  Put32(b, lines + 8, 99u << 16);  // the entry after the last line is not a line
  StoredText text;
  ASSERT_TRUE(DecodeTextBlock(b.data(), uint32_t(b.size()), true, &text));
  EXPECT_EQ(text.totalHeight, int64_t(30) << 16);
  struct Case {
    int64_t stored;
    int32_t lineCount, hostCount;
    int64_t hostHeight;
    lm::Fixed extra;
  };
  const Case cases[] = {
      {60 << 16, 3, 3, 42 << 16, 6 << 16},     // spread evenly
      {60 << 16, 3, 3, 66 << 16, -(2 << 16)},  // or taken in
      {60 << 16, 3, 3, 60 << 16, 0},           // already as high
      {60 << 16, 3, 2, 42 << 16, 0},           // broken otherwise: not followed
      {0, 3, 3, 42 << 16, 0},                  // a file that keeps no heights
  };
  for (const Case& c : cases) {
    StoredText t;
    t.totalHeight = c.stored;
    t.lineCount = c.lineCount;
    EXPECT_EQ(LineSpacingToMatch(t, c.hostCount, c.hostHeight), c.extra) << c.stored << " " << c.hostCount;
  }
}

TEST(TextRecords, RunsFollowTheCharactersPaddedToAnEvenLength) {
  for (const std::string chars : {"Hello", "Hello!"}) {
    const Bytes b = Block(chars, 2);
    StoredText text;
    ASSERT_TRUE(DecodeTextBlock(b.data(), uint32_t(b.size()), true, &text)) << chars;
    EXPECT_EQ(std::string(text.chars.begin(), text.chars.end()), chars);
    ASSERT_EQ(text.runs.size(), 2u);
    EXPECT_EQ(text.runs[0].first, 0u);
    EXPECT_EQ(text.runs[0].end, 2u);
    EXPECT_EQ(text.runs[0].font, 2);
    EXPECT_EQ(text.runs[0].size, 24);
    EXPECT_TRUE(text.runs[0].colored);
    EXPECT_EQ(text.runs[0].rgb.red, 65535);
    EXPECT_EQ(text.runs[0].tracking, 0x8000);
    EXPECT_EQ(text.runs[1].end, chars.size());
    EXPECT_EQ(text.runs[1].font, 1);
    EXPECT_EQ(text.runs[1].face, 1);
    EXPECT_FALSE(text.runs[1].colored);
    EXPECT_TRUE(text.tabs.empty());
  }
}

TEST(TextRecords, BlocksWhoseCountsDoNotAddUpAreRefused) {
  const Bytes good = Block("Hello", 2);
  const size_t runs = kTextHeaderSize + 6;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool wide;
  } const cases[] = {
      {"characters past the block", 18, 1u << 30, true},       {"run area past the block", 26, 4000, true},
      {"style area past the block", 34, 4000, true},           {"more runs than the run area", runs, 40, false},
      {"more styles than the style area", runs + 2, 3, false}, {"a style number past the styles", runs + 24, 2, false},
      {"a run starting past the text", runs + 26, 9, true},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    if (c.wide)
      Put32(b, c.at, c.value);
    else
      Put16(b, c.at, uint16_t(c.value));
    StoredText text;
    EXPECT_FALSE(DecodeTextBlock(b.data(), uint32_t(b.size()), true, &text)) << c.what;
  }
  // Cut anywhere, the block is refused, never read past.
  for (size_t size = 0; size < good.size(); ++size) {
    const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(size));
    StoredText text;
    EXPECT_FALSE(DecodeTextBlock(cut.data(), uint32_t(cut.size()), true, &text)) << size;
  }
}

}  // namespace
