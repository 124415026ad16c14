// Subsets: the tables and directory of the new font, the rebuilt name, post
// and cmap, the glyph closure (cycles included), refused fonts, and the new
// fonts checked by fontTools and FreeType against their sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_font_record.h"
#include "truetype/truetype_reader.h"
#include "truetype/truetype_subset.h"

namespace lm::docpress {
namespace {

using lm::testing::RunCommand;
using testing::DejaVu;
using testing::Fixture;
using testing::ReadFontFile;
using testing::TableAt;

UsedCodeSet CodesOf(const std::string& text) {
  UsedCodeSet used;
  for (unsigned char c : text) used.Add(c);
  return used;
}

std::string Hex(const std::string& text) {
  std::string hex;
  char two[3];
  for (unsigned char c : text) std::snprintf(two, sizeof two, "%02X", c), hex += two;
  return hex;
}

// The subset of `font` for `text` under the PDF name `name`.
std::vector<uint8_t> Subset(const std::vector<uint8_t>& font, const std::string& text,
                            const char* name = "ABCDEF+Arial", uint8_t charset = 0) {
  TrueTypeReader reader;
  if (!reader.OpenMemory(font.data(), font.size()) || !BeginTrueTypeSubset(reader)) return {};
  PdfFontRecord record;
  record.kind = kFontTrueType;
  record.charset = charset;
  std::snprintf(record.baseFont, sizeof record.baseFont, "%s", name);
  UsedCodeSet used = CodesOf(text);
  BuildTrueTypeSubset(record, &used);
  CurrentTrueTypeFont().Clear(nullptr, nullptr);
  EXPECT_EQ(record.length1, record.fontFile.size());
  return record.fontFile;
}

std::vector<std::string> Tags(const std::vector<uint8_t>& font) {
  std::vector<std::string> tags;
  for (uint32_t i = 0; i < LoadBE16(&font[4]); ++i)
    tags.emplace_back(reinterpret_cast<const char*>(&font[12 + 16 * i]), 4);
  return tags;
}

void SetTableLength(std::vector<uint8_t>& font, const char* tag, uint32_t length) {
  for (uint32_t i = 0; i < LoadBE16(&font[4]); ++i)
    if (std::memcmp(&font[12 + 16 * i], tag, 4) == 0) StoreBE32(&font[12 + 16 * i + 12], length);
}

class TrueTypeSubsetTest : public ::testing::Test {
 protected:
  // Checks the subset with fontTools and FreeType; skipped without them.
  void ExpectIndependentReadersAgree(const std::string& source, const std::vector<uint8_t>& subset,
                                     const std::string& codes, const std::string& tables) {
    const std::string path = (folder_.path() / "subset.ttf").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(subset.data()), std::streamsize(subset.size()));
    int status = 0;
    const std::string script = std::string(LUMARO_SOURCE_DIR) + "/modules/docpress/tests/check_subset.py";
    const std::string out = RunCommand(
        "/usr/bin/python3 '" + script + "' '" + source + "' '" + path + "' " + Hex(codes) + " '" + tables + "' 2>&1",
        &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "ok\n");
  }
  lm::testing::TempFolder folder_;
};

TEST_F(TrueTypeSubsetTest, DirectoryTablesAndChecksum) {
  const std::vector<uint8_t> font = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  const std::vector<uint8_t> subset = Subset(font, "Hello");
  ASSERT_FALSE(subset.empty());
  EXPECT_LT(subset.size(), font.size() / 10);
  // Sorted by tag bytes: OS/2 before the lower-case tags; no kern.
  EXPECT_EQ(Tags(subset), (std::vector<std::string>{"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                                    "loca", "maxp", "name", "post", "prep"}));
  const uint16_t numTables = LoadBE16(&subset[4]);
  EXPECT_EQ(numTables, 13);
  EXPECT_EQ(LoadBE16(&subset[6]), 128);  // searchRange
  EXPECT_EQ(LoadBE16(&subset[8]), 3);    // entrySelector
  EXPECT_EQ(LoadBE16(&subset[10]), 13 * 16 - 128);
  EXPECT_EQ(TableChecksum(subset.data(), subset.size()), 0xB1B0AFBAu);
  for (uint16_t i = 0; i < numTables; ++i) {
    const uint8_t* e = &subset[12 + 16 * i];
    const std::string tag(reinterpret_cast<const char*>(e), 4);
    if (tag == "head") continue;
    EXPECT_EQ(TableChecksum(&subset[LoadBE32(e + 8)], LoadBE32(e + 12)), LoadBE32(e + 4)) << tag;
    EXPECT_EQ(LoadBE32(e + 8) % 4, 0u) << tag;
  }
  // All used ids are at most 255 and the font's cmap is long: a format-0 cmap.
  EXPECT_EQ(TableAt(subset, "cmap").second, 274u);
  ExpectIndependentReadersAgree(DejaVu("DejaVuSans.ttf"), subset, "Hello",
                                "OS/2,cmap,cvt ,fpgm,glyf,head,hhea,hmtx,loca,maxp,name,post,prep");
}

TEST_F(TrueTypeSubsetTest, NameTableGivesThePdfName) {
  const std::vector<uint8_t> font = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  struct Case {
    const char* pdfName;
    uint32_t length;
    uint16_t family, styleOffset, style, full;
  } cases[] = {
      // "Book", DejaVu Sans' own subfamily, is not in the name: Regular is appended.
      {"ABCDEF+Arial", 126 + 3 * 19, 12, 12, 7, 12},
      {"ABCDEF+DejaVuSans-Book", 126 + 3 * 22, 17, 18, 4, 22},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> subset = Subset(font, "A", c.pdfName);
    ASSERT_FALSE(subset.empty());
    const auto [offset, length] = TableAt(subset, "name");
    EXPECT_EQ(length, c.length) << c.pdfName;
    const uint8_t* name = &subset[offset];
    EXPECT_EQ(LoadBE16(name + 2), 10);
    EXPECT_EQ(LoadBE16(name + 6 + 8), c.family) << c.pdfName;  // (1,0,0) id 1 length
    EXPECT_EQ(LoadBE16(name + 18 + 8), c.style) << c.pdfName;  // id 2 length
    EXPECT_EQ(LoadBE16(name + 18 + 10), c.styleOffset) << c.pdfName;
    EXPECT_EQ(LoadBE16(name + 30 + 8), c.full) << c.pdfName;        // id 3 length
    EXPECT_EQ(LoadBE16(name + 66 + 8), 2 * c.family) << c.pdfName;  // (3,1,0x409) id 1 length
  }
}

// A composite glyph brings its components; glyphs 0-2 are always there; a
// used composite keeps the font's own cmap (more glyphs than codes).
TEST_F(TrueTypeSubsetTest, CompositeClosure) {
  const std::vector<uint8_t> font = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  const std::string text = "\xC1\xE9";  // Aacute, eacute: composites of A, e and the accents
  const std::vector<uint8_t> subset = Subset(font, text);
  ASSERT_FALSE(subset.empty());
  EXPECT_EQ(TableAt(subset, "cmap").second, TableAt(font, "cmap").second);
  const auto [locaAt, locaLength] = TableAt(subset, "loca");
  ASSERT_EQ(LoadBE16(&subset[TableAt(subset, "head").first + 50]), 1);
  auto glyphLength = [&](uint32_t g) {
    return LoadBE32(&subset[locaAt + 4 * (g + 1)]) - LoadBE32(&subset[locaAt + 4 * g]);
  };
  EXPECT_GT(glyphLength(0), 0u) << ".notdef is kept";
  EXPECT_GT(glyphLength(36), 0u) << "A, a component of Aacute";
  EXPECT_EQ(glyphLength(37), 0u) << "B is not used";
  EXPECT_EQ(locaLength, TableAt(font, "loca").second);
  // hmtx keeps its length; the kept glyphs' metrics are the font's, those of
  // glyphs left out are zero, the last long metric stays for the glyphs after it.
  const auto [hmtxAt, hmtxLength] = TableAt(subset, "hmtx");
  const uint32_t fontHmtx = TableAt(font, "hmtx").first;
  ASSERT_EQ(hmtxLength, TableAt(font, "hmtx").second);
  const uint32_t longCount = LoadBE16(&font[TableAt(font, "hhea").first + 34]);
  ASSERT_GT(longCount, 37u);
  auto metric = [](const std::vector<uint8_t>& f, uint32_t at, uint32_t g) { return LoadBE32(&f[at + 4 * g]); };
  for (uint32_t g : {0u, 36u}) EXPECT_EQ(metric(subset, hmtxAt, g), metric(font, fontHmtx, g)) << g;
  EXPECT_NE(metric(font, fontHmtx, 37), 0u);
  EXPECT_EQ(metric(subset, hmtxAt, 37), 0u) << "B is not used";
  EXPECT_EQ(metric(subset, hmtxAt, longCount - 1), metric(font, fontHmtx, longCount - 1));
  ExpectIndependentReadersAgree(DejaVu("DejaVuSans.ttf"), subset, text + "A",
                                "OS/2,cmap,cvt ,fpgm,glyf,head,hhea,hmtx,loca,maxp,name,post,prep");
}

// A face with vertical metrics: vmtx is treated as hmtx, the used glyphs'
// entries as the font's, the others zero.
TEST_F(TrueTypeSubsetTest, VerticalMetricsOfUnusedGlyphsAreZero) {
  const std::string path = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  const std::vector<uint8_t> font = ReadFontFile(path);
  ASSERT_FALSE(font.empty());
  const std::vector<uint8_t> subset = Subset(font, "Hello");
  ASSERT_FALSE(subset.empty());
  for (const char* tag : {"hmtx", "vmtx"}) {
    const auto [at, length] = TableAt(subset, tag);
    const uint32_t source = TableAt(font, tag).first;
    ASSERT_EQ(length, TableAt(font, tag).second) << tag;
    // Glyph 238 is H, 232 B (unused); both below the long metrics' count.
    EXPECT_EQ(LoadBE32(&subset[at + 4 * 238]), LoadBE32(&font[source + 4 * 238])) << tag;
    EXPECT_NE(LoadBE32(&font[source + 4 * 232]), 0u) << tag;
    EXPECT_EQ(LoadBE32(&subset[at + 4 * 232]), 0u) << tag;
  }
  ExpectIndependentReadersAgree(path, subset, "Hello",
                                "OS/2,cmap,cvt ,fpgm,glyf,head,hhea,hmtx,loca,maxp,name,post,prep,vhea,vmtx");
}

// Composite glyphs that refer to themselves or to each other end the walk.
TEST_F(TrueTypeSubsetTest, CyclicCompositesDoNotRecurse) {
  const std::vector<uint8_t> font = ReadFontFile(Fixture("cycles.ttf"));
  ASSERT_FALSE(font.empty());
  for (const char* text : {"B", "C", "D", "ABCD"}) {
    const std::vector<uint8_t> subset = Subset(font, text);
    ASSERT_FALSE(subset.empty()) << text;
    // Ten tables: entrySelector 3, searchRange 128, rangeShift 32.
    EXPECT_EQ(Tags(subset), (std::vector<std::string>{"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp",
                                                      "name", "post"}));
    EXPECT_EQ(LoadBE16(&subset[6]), 128);
    EXPECT_EQ(LoadBE16(&subset[8]), 3);
    EXPECT_EQ(LoadBE16(&subset[10]), 32);
  }
  // "D" (pair) reaches box and, through ping and pong, the cycle; glyphs 0-2
  // (.notdef, space, box) are there in any case.
  const std::vector<uint8_t> subset = Subset(font, "D");
  const uint32_t loca = TableAt(subset, "loca").first;
  auto length = [&](uint32_t g) { return LoadBE16(&subset[loca + 2 * (g + 1)]) - LoadBE16(&subset[loca + 2 * g]); };
  const uint32_t expected[] = {1, 0, 1, 0, 1, 1, 1};  // .notdef space box self ping pong pair
  for (uint32_t g = 0; g < 7; ++g) EXPECT_EQ(length(g) != 0, expected[g] != 0) << g;
}

// A short-format font whose subset glyf passes 64 KiB keeps correct offsets.
TEST_F(TrueTypeSubsetTest, ShortLocaFontWithLargeGlyf) {
  const std::vector<uint8_t> font = ReadFontFile(Fixture("large-glyphs.ttf"));
  ASSERT_FALSE(font.empty());
  TrueTypeReader reader;
  ASSERT_TRUE(reader.OpenMemory(font.data(), font.size()) && BeginTrueTypeSubset(reader));
  PdfFontRecord record;
  std::strcpy(record.baseFont, "ABCDEF+LargeGlyphs");
  BuildTrueTypeSubset(record, nullptr);  // every code
  CurrentTrueTypeFont().Clear(nullptr, nullptr);
  const std::vector<uint8_t>& subset = record.fontFile;
  ASSERT_FALSE(subset.empty());
  EXPECT_GT(TableAt(subset, "glyf").second, 65535u);
  EXPECT_EQ(LoadBE16(&subset[TableAt(subset, "head").first + 50]), 0) << "still the short format";
  std::string used;
  for (int c = 0x20; c < 256; ++c) used += char(c);
  ExpectIndependentReadersAgree(Fixture("large-glyphs.ttf"), subset, used,
                                "OS/2,cmap,glyf,head,hhea,hmtx,loca,maxp,name,post");
}

// The kern table is dropped, the post names of unused glyphs too.
TEST_F(TrueTypeSubsetTest, DropsKernAndUnusedGlyphNames) {
  const std::vector<uint8_t> font = ReadFontFile(Fixture("short-loca.ttf"));
  ASSERT_FALSE(font.empty());
  ASSERT_GT(TableAt(font, "kern").second, 0u);
  const std::vector<uint8_t> subset = Subset(font, "Hello\xAD");
  ASSERT_FALSE(subset.empty());
  EXPECT_EQ(TableAt(subset, "kern").second, 0u);
  // Of the custom names only "sfthyphen" stays (a length byte and nine letters).
  const uint32_t glyphCount = LoadBE16(&font[TableAt(font, "maxp").first + 4]);
  EXPECT_EQ(TableAt(subset, "post").second, 34 + 2 * glyphCount + 10);
  ExpectIndependentReadersAgree(Fixture("short-loca.ttf"), subset, "Hello\xAD",
                                "OS/2,cmap,cvt ,fpgm,glyf,head,hhea,hmtx,loca,maxp,name,post,prep");
}

TEST_F(TrueTypeSubsetTest, SymbolFontThroughThePrivateUseArea) {
  const std::vector<uint8_t> font = ReadFontFile(Fixture("symbol.ttf"));
  const std::vector<uint8_t> subset = Subset(font, "AB", "ABCDEF+TestSymbol", 2);
  ASSERT_FALSE(subset.empty());
  const auto [locaAt, locaLength] = TableAt(subset, "loca");
  ASSERT_GT(locaLength, 0u);
  // Glyph ids: .notdef 0, space 1, then g21... so 0x41 is glyph 34 (short loca).
  auto length = [&](uint32_t g) {
    return 2u * (LoadBE16(&subset[locaAt + 2 * (g + 1)]) - LoadBE16(&subset[locaAt + 2 * g]));
  };
  EXPECT_GT(length(34), 0u);
  EXPECT_GT(length(35), 0u);
  EXPECT_EQ(length(36), 0u);
}

// Fonts that are damaged give no subset, without reading outside them.
TEST_F(TrueTypeSubsetTest, DamagedFontsGiveNoSubset) {
  const std::vector<uint8_t> good = ReadFontFile(Fixture("short-loca.ttf"));
  const auto [locaAt, locaLength] = TableAt(good, "loca");
  const auto [maxpAt, maxpLength] = TableAt(good, "maxp");
  const auto [glyfAt, glyfLength] = TableAt(good, "glyf");
  const auto [cmapAt, cmapLength] = TableAt(good, "cmap");
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"numGlyphs 0", [&](std::vector<uint8_t>& f) { StoreBE16(&f[maxpAt + 4], 0); }},
      {"loca not monotonic", [&](std::vector<uint8_t>& f) { StoreBE16(&f[locaAt + 2 * 40], 0xFFF0); }},
      {"loca beyond glyf", [&](std::vector<uint8_t>& f) { StoreBE16(&f[locaAt + locaLength - 2], 0xFFFF); }},
      {"glyf cut short", [&](std::vector<uint8_t>& f) { SetTableLength(f, "glyf", glyfLength / 2); }},
      {"cmap cut short", [&](std::vector<uint8_t>& f) { StoreBE16(&f[cmapAt + 2], 0xFFFF); }},
      {"no name table",
       [&](std::vector<uint8_t>& f) {
         for (uint32_t i = 0; i < LoadBE16(&f[4]); ++i)
           if (std::memcmp(&f[12 + 16 * i], "name", 4) == 0) std::memcpy(&f[12 + 16 * i], "nome", 4);
       }},
      {"file truncated", [&](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }},
  };
  (void)maxpLength;
  (void)glyfAt;
  (void)cmapLength;
  for (const Case& c : cases) {
    std::vector<uint8_t> font = good;
    c.damage(font);
    EXPECT_TRUE(Subset(font, "Hello").empty()) << c.what;
  }
  // A composite whose component records run past the glyph.
  std::vector<uint8_t> cycles = ReadFontFile(Fixture("cycles.ttf"));
  const auto [cLoca, cLocaLength] = TableAt(cycles, "loca");
  const auto [cGlyf, cGlyfLength] = TableAt(cycles, "glyf");
  (void)cLocaLength;
  (void)cGlyfLength;
  const uint32_t self = 2u * LoadBE16(&cycles[cLoca + 2 * 3]);
  StoreBE16(&cycles[cGlyf + self + 10], 0x0021);  // MORE_COMPONENTS on every record
  StoreBE16(&cycles[cGlyf + self + 10 + 6], 0x0021);
  EXPECT_TRUE(Subset(cycles, "B").empty());
}

}  // namespace
}  // namespace lm::docpress
