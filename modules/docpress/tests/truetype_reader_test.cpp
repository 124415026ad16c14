// The table reader over a device context and over font bytes, the OS/2 and
// maxp versions, the directory checks, and the code-to-glyph mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "platform/fonts.h"
#include "truetype/truetype_cmap.h"
#include "truetype/truetype_reader.h"

namespace lm::docpress {
namespace {

using testing::AssembleFont;
using testing::DejaVu;
using testing::ReadFontFile;
using testing::SelectedFace;
using testing::TableAt;

TEST(TrueTypeReaderTest, ReadsTablesThroughTheDeviceContext) {
  const std::vector<uint8_t> file = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  ASSERT_FALSE(file.empty());
  SelectedFace face("DejaVu Sans");
  TrueTypeReader reader;
  ASSERT_TRUE(reader.AttachDC(face.dc()));
  EXPECT_EQ(reader.ReadTable(0, 0, nullptr, 0), file.size());
  const auto [offset, length] = TableAt(file, "head");
  std::vector<uint8_t> head(length);
  ASSERT_EQ(reader.ReadTable(TrueTypeTag("head"), 0, head.data(), length), length);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin() + offset)) << "tables come as stored";
  TtHead decoded{};
  ASSERT_TRUE(reader.ReadSwapped(TrueTypeTag("head"), &decoded, kTtHeadFields, 54, 0));
  EXPECT_EQ(decoded.magicNumber, 0x5F0F3CF5u);
  EXPECT_EQ(decoded.unitsPerEm, 2048);
  EXPECT_EQ(reader.ReadTable(TrueTypeTag("XXXX"), 0, head.data(), 4), 0u);
}

TEST(TrueTypeReaderTest, RefusesFontsThatAreNotTrueType) {
  std::vector<uint8_t> font = AssembleFont({{"head", std::vector<uint8_t>(54)}});
  TrueTypeReader reader;
  EXPECT_TRUE(reader.OpenMemory(font.data(), font.size()));
  font[0] = 't';  // neither 0x00010000 nor "OTTO"
  EXPECT_FALSE(reader.OpenMemory(font.data(), font.size()));
  std::vector<uint8_t> otto = AssembleFont({{"CFF ", std::vector<uint8_t>(8)}}, 0x4F54544F);
  EXPECT_TRUE(reader.OpenMemory(otto.data(), otto.size()));
}

// Every directory entry is kept, however many, and one that points outside
// the file refuses the font.
TEST(TrueTypeReaderTest, ReadsTheWholeDirectoryAndChecksIt) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;
  for (int i = 0; i < 40; ++i) {
    char tag[5];
    std::snprintf(tag, sizeof tag, "T%03d", i);
    tables.push_back({tag, std::vector<uint8_t>(8, uint8_t(i))});
  }
  std::vector<uint8_t> font = AssembleFont(tables);
  TrueTypeReader reader;
  ASSERT_TRUE(reader.OpenMemory(font.data(), font.size()));
  EXPECT_EQ(reader.tables().size(), 40u);
  uint8_t bytes[8];
  ASSERT_EQ(reader.ReadTable(TrueTypeTag("T039"), 0, bytes, 8), 8u);
  EXPECT_EQ(bytes[7], 39);
  EXPECT_EQ(reader.ReadTable(TrueTypeTag("T039"), 4, bytes, 8), 0u) << "no read past the table";

  const struct {
    size_t at;
    uint32_t value;
  } faults[] = {{12 + 16 * 39 + 8, uint32_t(font.size())}, {12 + 16 * 5 + 12, 0xFFFFFFF0u}, {4, 0xFFFF0000u}};
  for (const auto& fault : faults) {
    std::vector<uint8_t> bad = font;
    if (fault.at == 4)
      StoreBE16(&bad[4], 0xFFFF);
    else
      StoreBE32(&bad[fault.at], fault.value);
    EXPECT_FALSE(reader.OpenMemory(bad.data(), bad.size())) << fault.at;
  }
  std::vector<uint8_t> cut(font.begin(), font.begin() + 100);
  EXPECT_FALSE(reader.OpenMemory(cut.data(), cut.size()));
}

std::vector<uint8_t> Os2OfVersion(const std::vector<uint8_t>& source, uint16_t version, uint32_t length) {
  std::vector<uint8_t> os2(source.begin(), source.begin() + length);
  StoreBE16(&os2[0], version);
  return os2;
}

TEST(TrueTypeReaderTest, Os2AndMaxpVersions) {
  const std::vector<uint8_t> file = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  const auto [offset, length] = TableAt(file, "OS/2");
  ASSERT_GE(length, 86u);
  // DejaVu's table is of version 1: give it the five fields of version 2.
  std::vector<uint8_t> full(file.begin() + offset, file.begin() + offset + 86);
  full.resize(96);
  StoreBE16(&full[86], 1100);  // sxHeight
  struct Case {
    uint16_t version;
    uint32_t length;
    bool hasCodePages, hasHeights;
  } cases[] = {{0, 78, false, false}, {1, 86, true, false}, {2, 96, true, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> os2 = Os2OfVersion(full, c.version, c.length);
    StoreBE16(&os2[os2.size() - 2], 0x1234);  // lies beyond what the version reads unless v2
    std::vector<uint8_t> font = AssembleFont({{"OS/2", os2}});
    TrueTypeReader reader;
    ASSERT_TRUE(reader.OpenMemory(font.data(), font.size()));
    TtOs2 record{};
    ASSERT_TRUE(reader.ReadOS2(&record)) << c.version;
    EXPECT_EQ(record.version, c.version);
    EXPECT_EQ(record.usWeightClass, 400);
    EXPECT_EQ(record.ulCodePageRange1 != 0, c.hasCodePages) << c.version;
    EXPECT_EQ(record.sxHeight != 0, c.hasHeights) << c.version;
    // A table shorter than its version needs is refused.
    std::vector<uint8_t> shortTable(os2.begin(), os2.end() - 1);
    std::vector<uint8_t> cut = AssembleFont({{"OS/2", shortTable}});
    ASSERT_TRUE(reader.OpenMemory(cut.data(), cut.size()));
    EXPECT_FALSE(reader.ReadOS2(&record)) << c.version;
  }

  std::vector<uint8_t> maxp(32, 0xEE);
  StoreBE32(&maxp[0], 0x00005000);
  StoreBE16(&maxp[4], 321);
  std::vector<uint8_t> font = AssembleFont({{"maxp", std::vector<uint8_t>(maxp.begin(), maxp.begin() + 6)}});
  TrueTypeReader reader;
  ASSERT_TRUE(reader.OpenMemory(font.data(), font.size()));
  TtMaxp record{};
  ASSERT_TRUE(reader.ReadMaxp(&record));
  EXPECT_EQ(record.numGlyphs, 321);
  EXPECT_EQ(record.maxPoints, 0) << "version 0.5 holds numGlyphs only";
}

// cmap subtables built here: (1, 0) format 0 and format 6, (3, 1) format 4.
std::vector<uint8_t> Format0(uint8_t shift) {
  std::vector<uint8_t> t(262);
  StoreBE16(&t[2], 262);
  for (int c = 0; c < 256; ++c) t[6 + size_t(c)] = uint8_t(c + shift);
  return t;
}
std::vector<uint8_t> Format6(uint16_t firstCode, uint16_t count) {
  std::vector<uint8_t> t(10 + 2 * size_t(count));
  StoreBE16(&t[0], 6);
  StoreBE16(&t[2], uint16_t(t.size()));
  StoreBE16(&t[6], firstCode);
  StoreBE16(&t[8], count);
  for (uint16_t i = 0; i < count; ++i) StoreBE16(&t[10 + 2 * size_t(i)], uint16_t(1000 + i));
  return t;
}
// One segment mapping [start, end] by delta, then the closing 0xFFFF segment.
std::vector<uint8_t> Format4(uint16_t start, uint16_t end, uint16_t delta) {
  std::vector<uint8_t> t(16 + 2 * 8);
  StoreBE16(&t[0], 4);
  StoreBE16(&t[2], uint16_t(t.size()));
  StoreBE16(&t[6], 4);
  const uint16_t words[] = {end, 0xFFFF, 0, start, 0xFFFF, delta, 1, 0, 0};
  for (size_t i = 0; i < 9; ++i) StoreBE16(&t[14 + 2 * i], words[i]);
  return t;
}
std::vector<uint8_t> Cmap(const std::vector<std::pair<std::pair<uint16_t, uint16_t>, std::vector<uint8_t>>>& subs) {
  std::vector<uint8_t> cmap(4 + 8 * subs.size());
  StoreBE16(&cmap[2], uint16_t(subs.size()));
  for (size_t i = 0; i < subs.size(); ++i) {
    StoreBE16(&cmap[4 + 8 * i], subs[i].first.first);
    StoreBE16(&cmap[6 + 8 * i], subs[i].first.second);
    StoreBE32(&cmap[8 + 8 * i], uint32_t(cmap.size()));
    cmap.insert(cmap.end(), subs[i].second.begin(), subs[i].second.end());
  }
  return cmap;
}

TEST(TrueTypeCmapTest, ChoosesTheSubtableAndMapsEachFormat) {
  const uint8_t bytes[] = {0x20, 0x41, 0x7E, 0x7F, 0x1F};
  const uint16_t wide[] = {0x20, 0x41, 0x7E, 0x7F, 0x1F};
  struct Case {
    const char* what;
    std::vector<uint8_t> cmap;
    uint8_t charset;
    std::vector<uint16_t> glyphs;
  } cases[] = {
      {"(3,1) before (1,0)",
       Cmap({{{1, 0}, Format0(1)}, {{3, 1}, Format4(0x20, 0x7E, 100)}}),
       0,
       {0x20 + 100, 0x41 + 100, 0x7E + 100, 0, 0}},
      {"symbol: (1,0) first",
       Cmap({{{1, 0}, Format0(1)}, {{3, 1}, Format4(0x20, 0x7E, 100)}}),
       2,
       {0x21, 0x42, 0x7F, 0x80, 0x20}},
      {"format 6 from 32, 95 codes", Cmap({{{1, 0}, Format6(32, 95)}}), 0, {1000, 1033, 1094, 0, 0}},
      {"symbol: (3,0) when no (1,0)", Cmap({{{3, 0}, Format4(0x20, 0x7E, 1)}}), 2, {0x21, 0x42, 0x7F, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> font = AssembleFont({{"cmap", c.cmap}});
    TrueTypeReader reader;
    ASSERT_TRUE(reader.OpenMemory(font.data(), font.size()));
    uint16_t glyphs[5] = {};
    ASSERT_TRUE(LookUpCmapGlyphs(reader, bytes, wide, 5, c.charset, glyphs)) << c.what;
    EXPECT_EQ(std::vector<uint16_t>(glyphs, glyphs + 5), c.glyphs) << c.what;
  }
}

TEST(TrueTypeCmapTest, RefusesSubtablesThatOverrun) {
  std::vector<uint8_t> overlapping = Format4(0x20, 0x7E, 1);
  StoreBE16(&overlapping[14 + 2 * 4], 0x50);  // second segment starts inside the first
  std::vector<uint8_t> overrun = Format4(0x20, 0x7E, 1);
  StoreBE16(&overrun[6], 400);  // more segments than the subtable holds
  std::vector<uint8_t> cut = Format6(32, 95);
  cut.resize(60);
  for (const auto& sub : {overlapping, overrun, cut}) {
    std::vector<uint8_t> font = AssembleFont({{"cmap", Cmap({{{3, 1}, sub}})}});
    TrueTypeReader reader;
    ASSERT_TRUE(reader.OpenMemory(font.data(), font.size()));
    const uint8_t bytes[] = {0x41};
    const uint16_t wide[] = {0x41};
    uint16_t glyph = 0;
    EXPECT_FALSE(LookUpCmapGlyphs(reader, bytes, wide, 1, 0, &glyph));
  }
}

TEST(TrueTypeCmapTest, CodeConversions) {
  const uint8_t codes[] = {0x41, 0x80, 0xE9, 0};
  uint16_t out[8] = {};
  size_t capacity = 8;
  ASSERT_TRUE(CodesToUnicode(codes, out, 3, &capacity, 0));
  EXPECT_EQ(capacity, 3u);
  EXPECT_EQ(std::vector<uint16_t>(out, out + 3), (std::vector<uint16_t>{0x41, 0x20AC, 0xE9}));
  capacity = 2;
  EXPECT_FALSE(CodesToUnicode(codes, out, 3, &capacity, 0)) << "more codes than room";

  const uint8_t symbols[] = {0x1F, 0x20, 0x41, 0xFF, 0};
  capacity = 8;
  ASSERT_TRUE(SymbolCodesToPrivateUse(symbols, out, 4, &capacity, 0xF020, 0xF0FF));
  EXPECT_EQ(capacity, 4u);
  EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{0x1F, 0xF020, 0xF041, 0xF0FF}));
  capacity = 8;
  ASSERT_TRUE(SymbolCodesToPrivateUse(symbols, out, 4, &capacity, 0x20, 0xFF));
  EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{0x1F, 0x20, 0x41, 0xFF}));
  capacity = 8;
  ASSERT_TRUE(SymbolCodesToPrivateUse(symbols, out, 4, &capacity, 0xF020, 0xF03F));
  EXPECT_EQ(out[3], 0xFE) << "codes above the font's range move down by one";
}

}  // namespace
}  // namespace lm::docpress
