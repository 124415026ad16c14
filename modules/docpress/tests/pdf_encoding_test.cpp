// Glyph ids by code and codes by glyph, the base-encoding choice and the
// encoding dictionary's text.
#include <gtest/gtest.h>

#include <string>

#include "exportkit/errors.h"
#include "pdf/pdf_encoding.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {
namespace {

uint32_t Glyph(const char* name) { return PdfStdNameId(name); }

PdfGlyphIds EncodingGlyphs(uint32_t encoding) {
  PdfGlyphIds glyphs{};
  for (uint16_t code = 0; code < 256; ++code) glyphs[code] = PdfGlyphIdForCode(code, encoding);
  return glyphs;
}

std::string Written(PdfEncoding& encoding) {
  PdfMemoryOutput out;
  EXPECT_TRUE(encoding.WriteBody(out));
  std::string text;
  for (char c : out.text()) {
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  }
  return text;
}

TEST(PdfEncodingTest, GlyphIdsOfCodes) {
  struct Case {
    uint16_t code;
    uint32_t encoding;
    const char* glyph;
  } cases[] = {
      {32, kEncUnicode, "space"},       {0x0100, kEncUnicode, "Amacron"}, {0x20AC, kEncUnicode, "Euro"},
      {0xFFFF, kEncUnicode, ".notdef"}, {150, kEncUnicode, ".notdef"},    {0x2126, kEncUnicode, "Ohm"},
      {0, kEncWinAnsi, ".null"},        {1, kEncStandard, "SOH"},         {31, kEncMacRoman, "US"},
      {127, kEncWinAnsi, "DEL"},        {127, kEncStandard, ".notdef"},   {128, kEncWinAnsi, "Euro"},
      {128, kEncPdfDoc, "bullet"},      {128, kEncMacRoman, "Adieresis"}, {160, kEncWinAnsi, "nbspace"},
      {160, kEncPdfDoc, "Euro"},        {173, kEncWinAnsi, "sfthyphen"},  {39, kEncStandard, "quoteright"},
      {0, kEncMacIndex, ".notdef"},     {1, kEncMacIndex, ".null"},       {2, kEncMacIndex, "CR"},
      {3, kEncMacIndex, "space"},       {4, kEncMacIndex, "exclam"},      {257, kEncMacIndex, "dcroat"},
      {256, kEncWinAnsi, ".notdef"},    {258, kEncMacIndex, ".notdef"},   {65, kEncMacExpert, ".notdef"},
      {65, kEncUser, ".notdef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PdfGlyphIdForCode(c.code, c.encoding), Glyph(c.glyph)) << c.code << " in " << c.encoding;
  }
  EXPECT_EQ(PdfGlyphIdForCode(32, kEncUnicode), 1057u);
  EXPECT_EQ(PdfGlyphIdForCode(0x0100, kEncUnicode), 1249u);
}

// The glyph table's telling rows: Unicode, then the code in WinAnsi, PDFDoc,
// Standard, MacRoman and MacIndex.
TEST(PdfEncodingTest, CodesOfGlyphs) {
  struct Row {
    const char* glyph;
    uint16_t values[6];
  } rows[] = {
      {".notdef", {65535, 0, 0, 0, 0, 0}},     {"space", {32, 32, 32, 32, 32, 3}},
      {"A", {65, 65, 65, 65, 65, 36}},         {"nbspace", {160, 160, 160, 32, 202, 172}},
      {"sfthyphen", {173, 173, 173, 0, 0, 0}}, {"Amacron", {256, 0, 0, 0, 0, 0}},
      {"Euro", {8364, 128, 160, 0, 219, 0}},
  };
  const uint32_t encodings[] = {kEncUnicode, kEncWinAnsi, kEncPdfDoc, kEncStandard, kEncMacRoman, kEncMacIndex};
  for (const Row& row : rows) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(PdfCodeForGlyphId(Glyph(row.glyph), encodings[i]), row.values[i]) << row.glyph << " column " << i;
    }
  }
  EXPECT_EQ(PdfCodeForGlyphId(Glyph("Euro"), kEncMacExpert), 0);
  EXPECT_EQ(PdfRecode(128, kEncWinAnsi, kEncUnicode), 0x20AC);
  EXPECT_EQ(PdfRecode(0xE9, kEncWinAnsi, kEncMacRoman), 0x8E);
}

// Every encoding column agrees with its own inverse wherever the glyph has
// one code only, so the generated tables are consistent with each other.
TEST(PdfEncodingTest, TablesAreMutualInverses) {
  for (uint32_t encoding : {kEncWinAnsi, kEncStandard, kEncMacRoman}) {
    for (uint16_t code = 32; code < 256; ++code) {
      const uint32_t glyph = PdfGlyphIdForCode(code, encoding);
      if (glyph == kGlyphNotdef || glyph == Glyph("nbspace")) continue;
      EXPECT_EQ(PdfGlyphIdForCode(PdfCodeForGlyphId(glyph, encoding), encoding), glyph) << code << " " << encoding;
    }
  }
}

TEST(PdfEncodingTest, EquivalentGlyphs) {
  EXPECT_TRUE(PdfGlyphsEquivalent(Glyph("nbspace"), Glyph("space")));
  EXPECT_TRUE(PdfGlyphsEquivalent(Glyph("Euro"), Glyph("uni20AC")));
  EXPECT_TRUE(PdfGlyphsEquivalent(Glyph("A"), Glyph("A")));
  EXPECT_FALSE(PdfGlyphsEquivalent(Glyph("A"), Glyph("B")));
}

TEST(PdfEncodingTest, ChoosesTheBaseWithFewestDifferences) {
  // WinAnsi with nbspace at 32 compares equal and is cleared.
  PdfGlyphIds win = EncodingGlyphs(kEncWinAnsi);
  win[32] = Glyph("nbspace");
  uint8_t count = 99;
  EXPECT_EQ(PdfChooseBaseEncoding(win, 200, &count), kEncWinAnsi);
  EXPECT_EQ(count, 0);
  for (uint32_t id : win) EXPECT_EQ(id, 0u);

  // MacRoman with one change keeps only that change.
  PdfGlyphIds mac = EncodingGlyphs(kEncMacRoman);
  mac[65] = Glyph("Amacron");
  EXPECT_EQ(PdfChooseBaseEncoding(mac, 200, &count), kEncMacRoman);
  EXPECT_EQ(count, 1);
  for (size_t code = 0; code < 256; ++code) EXPECT_EQ(mac[code], code == 65 ? Glyph("Amacron") : 0u) << code;

  // One difference from every base with D = 0: no base at all.
  PdfGlyphIds one{};
  one.fill(kGlyphNotdef);
  one[65] = Glyph("Amacron");
  EXPECT_EQ(PdfChooseBaseEncoding(one, 0, &count), kEncUser);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one[65], Glyph("Amacron"));

  PdfGlyphIds standard = EncodingGlyphs(kEncStandard);
  EXPECT_EQ(PdfChooseBaseEncoding(standard, 200, &count), kEncStandard);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(PdfCountDifferences(standard, kEncUnicode, false, 255), 255);
}

TEST(PdfEncodingTest, WritesBaseAndDifferences) {
  exportkit::ClearErrors();
  PdfGlyphIds glyphs{};
  glyphs[65] = Glyph("Amacron");
  glyphs[66] = Glyph("amacron");
  glyphs[70] = Glyph("Euro");
  PdfEncoding win(kEncWinAnsi, glyphs);
  EXPECT_EQ(Written(win),
            "<</Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /Amacron /amacron 70 /Euro]>>");
  PdfEncoding user(kEncUser, PdfGlyphIds{});
  EXPECT_EQ(Written(user), "<</Type /Encoding /Differences []>>");
}

// Names the standard glyph list reads as other characters than the letters
// fonts give them to go out as the letters' codes; the others as they are.
TEST(PdfEncodingTest, NamesReadersTakeForOtherCharactersGoOutAsCodes) {
  const struct {
    const char* name;
    uint16_t character;
    bool another;
  } cases[] = {
      {"Omega", 0x03A9, true}, {"Omega", 0x2126, false},      {"Delta", 0x0394, true},
      {"mu", 0x03BC, true},    {"mu", 0x00B5, false},         {"periodcentered", 0x00B7, false},
      {"A", 0x0041, false},    {"Idotaccent", 0x0130, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PdfReadAsAnother(Glyph(c.name), c.character), c.another) << c.name;
  EXPECT_EQ(PdfCodeName(0x03A9), "uni03A9");
  EXPECT_EQ(PdfNameReadAs(Glyph("A"), 0x0041), Glyph("A"));
  EXPECT_STREQ(PdfNameText(PdfNameReadAs(Glyph("Omega"), 0x03A9)), "uni03A9");
}

}  // namespace
}  // namespace lm::docpress
