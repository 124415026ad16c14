// Font dictionaries as written: standard fonts, simple fonts with their
// widths, encodings and descriptors, Type 0 fonts with a CID descendant, the
// W array of CID widths, and the font file stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "exportkit/errors.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_stream.h"

namespace lm::docpress {
namespace {

// One-line text of an object's body.
// One-line text of an object's body, every run of blanks made one.
std::string Text(PdfObject& object) {
  PdfMemoryOutput out;
  EXPECT_TRUE(object.WriteBody(out));
  std::string text;
  for (char c : out.text()) {
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  }
  return text;
}

PdfObject* Target(PdfDocument& document, PdfObject* value) {
  auto* reference = dynamic_cast<PdfReference*>(value);
  return reference != nullptr ? reference->Resolve(&document) : nullptr;
}

class PdfFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
    ASSERT_TRUE(document_.Begin(PdfDocInfo{}));
  }
  PdfResource& Resources() { return *document_.root()->resources(); }
  PdfDictionary* Create(PdfFontRecord& record, uint32_t* name = nullptr, PdfStream** stream = nullptr,
                        bool ascii = false) {
    uint32_t scratch = 0;
    return Resources().CreateFont(record, name != nullptr ? name : &scratch, stream, ascii);
  }
  PdfDictionary* Descriptor(PdfDictionary& font) {
    return static_cast<PdfDictionary*>(Target(document_, font.Find(51)));
  }
  static PdfFontRecord Simple(const char* name, int32_t widthCount) {
    PdfFontRecord record;
    record.kind = kFontTrueType;
    std::snprintf(record.baseFont, sizeof record.baseFont, "%s", name);
    record.encoding = kEncWinAnsi;
    record.firstChar = 32;
    record.lastChar = 32 + widthCount - 1;
    for (int32_t i = 0; i < widthCount; ++i) record.widths[size_t(i)] = uint16_t(500 + i);
    record.missingWidth = 600;
    return record;
  }

  PdfStringSink* sink_ = new PdfStringSink;
  PdfDocument document_{std::unique_ptr<PdfSink>(sink_)};
};

TEST_F(PdfFontTest, StandardFontsWriteNoMetrics) {
  PdfFontRecord helvetica;
  helvetica.kind = kFontType1;
  std::strcpy(helvetica.baseFont, "Helvetica");
  helvetica.isStandard14 = 1;
  helvetica.encoding = kEncWinAnsi;
  uint32_t name = 0;
  PdfDictionary* font = Create(helvetica, &name);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(PdfNameText(name), "Helv");
  EXPECT_EQ(Text(*font),
            "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Name /Helv /Encoding /WinAnsiEncoding >>");

  PdfFontRecord symbol;
  symbol.kind = kFontType1;
  std::strcpy(symbol.baseFont, "Symbol");
  symbol.isStandard14 = 1;
  symbol.encoding = kEncUser;
  font = Create(symbol);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Text(*font), "<</Type /Font /Subtype /Type1 /BaseFont /Symbol /Name /Symb >>");
  auto* fonts = static_cast<PdfDictionary*>(Resources().Find(kNameFont));
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->size(), 2u);
}

TEST_F(PdfFontTest, StandardResourceNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Courier", "Cour"},     {"Courier-BoldOblique", "CoBO"}, {"Helvetica-Oblique", "HeOb"},
      {"Times-Roman", "TiRo"}, {"Times-BoldItalic", "TiBI"},    {"ZapfDingbats", "ZaDb"},
      {"Symbol", "Symb"},
  };
  for (const auto& [font, name] : cases) {
    EXPECT_STREQ(PdfNameText(StandardFontResourceName(font)), name) << font;
    EXPECT_TRUE(IsBase14FontName(font)) << font;
  }
  for (const char* other : {"Courier-bold", "Helvetica-Black", "Times", "Arial", ""}) {
    EXPECT_EQ(StandardFontResourceName(other), 0u) << other;
    EXPECT_FALSE(IsBase14FontName(other)) << other;
  }
}

TEST_F(PdfFontTest, WidthsInlineUpToTenAndIndirectBeyond) {
  for (int32_t count : {10, 11}) {
    PdfFontRecord record = Simple(count == 10 ? "Ten" : "Eleven", count);
    PdfDictionary* font = Create(record);
    ASSERT_NE(font, nullptr);
    PdfObject* widths = font->Find(120);
    ASSERT_NE(widths, nullptr);
    if (count == 10) {
      EXPECT_EQ(Text(*widths), "[500 501 502 503 504 505 506 507 508 509]");
    } else {
      PdfObject* array = Target(document_, widths);
      ASSERT_NE(array, nullptr) << "11 widths are an indirect array";
      EXPECT_EQ(static_cast<PdfArray*>(array)->size(), 11u);
    }
    EXPECT_EQ(font->GetLong(43), 32);
    EXPECT_EQ(font->GetLong(69), 31 + count);
  }
}

TEST_F(PdfFontTest, EncodingNameOrDifferences) {
  PdfFontRecord plain = Simple("Plain", 1);
  PdfDictionary* font = Create(plain);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetNameId(38), uint32_t(kEncWinAnsi));

  PdfFontRecord one = Simple("One", 1);
  one.encoding = kEncMacRoman;
  one.differenceCount = 1;
  one.glyphNames[65] = PdfStdNameId("Amacron");
  font = Create(one);
  ASSERT_NE(font, nullptr);
  PdfObject* encoding = Target(document_, font->Find(38));
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(Text(*encoding), "<</Type /Encoding /BaseEncoding /MacRomanEncoding /Differences [65 /Amacron] >>");

  PdfFontRecord user = Simple("User", 1);
  user.encoding = kEncUser;
  font = Create(user);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Find(38), nullptr);
}

TEST_F(PdfFontTest, DescriptorOfASimpleFont) {
  PdfFontRecord record = Simple("DejaVuSans,Bold", 1);
  record.fontBBox = {-1069, -415, 1975, 1174};
  record.flags = kFontFlagNonsymbolic;
  record.ascent = 928;
  record.descent = -236;
  record.capHeight = 729;
  record.stemV = 162;
  PdfDictionary* font = Create(record);
  ASSERT_NE(font, nullptr);
  PdfDictionary* descriptor = Descriptor(*font);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(Text(*descriptor),
            "<</Type /FontDescriptor /FontName /DejaVuSans,Bold /FontBBox [-1069 -415 1975 1174] /Flags 32 "
            "/Ascent 928 /Descent -236 /Leading 0 /CapHeight 729 /XHeight 0 /AvgWidth 0 /MaxWidth 0 "
            "/MissingWidth 600 /ItalicAngle 0 /StemV 162 /StemH 0 >>");
}

TEST_F(PdfFontTest, Type0FontWithCidDescendant) {
  PdfFontRecord record;
  record.kind = kFontType0;
  record.descendantKind = kFontCidType2;
  std::strcpy(record.baseFont, "IPAGothic");
  std::strcpy(record.postScriptName, "HeiseiMin-W3");
  record.encoding = kCMap90msRksjH;
  record.missingWidth = 1000;
  for (uint16_t cid = 231; cid <= 389; ++cid) record.cidWidths.push_back({cid, 500});
  uint32_t name = 0;
  PdfDictionary* font = Create(record, &name);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(PdfNameText(name), "KaMi");
  EXPECT_EQ(font->GetNameId(38), kCMap90msRksjH);
  auto* descendants = static_cast<PdfArray*>(font->Find(170));
  ASSERT_NE(descendants, nullptr);
  ASSERT_EQ(descendants->size(), 1u);
  auto* cid = static_cast<PdfDictionary*>(Target(document_, descendants->At(0)));
  ASSERT_NE(cid, nullptr);
  EXPECT_EQ(cid->GetNameId(108), uint32_t(kFontCidType2));
  EXPECT_EQ(cid->Find(84), nullptr) << "a descendant has no resource name";
  EXPECT_EQ(cid->GetLong(176), 1000);
  EXPECT_EQ(Text(*cid->Find(1112)), "[ 231 389 500 ]");
  EXPECT_EQ(Text(*cid->Find(174)), "<</Registry (Adobe) /Ordering (Japan1) /Supplement 2>>");
  PdfDictionary* descriptor = Descriptor(*cid);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->Find(82), nullptr) << "no MissingWidth in a CID font's descriptor";
  EXPECT_TRUE(record.cidWidths.empty());

  PdfFontRecord other = record;
  std::strcpy(other.postScriptName, "IPAGothic");
  other.kind = kFontType0;
  other.encoding = kCMap90msRksjV;
  name = 0;
  ASSERT_NE(Create(other, &name), nullptr);
  EXPECT_EQ(std::string(PdfNameText(name)).substr(0, 2), "Rx") << "no CID resource rule matches: a numbered name";
}

// The W array's groups: ranges of equal widths (those of the default width
// left out) and lists of at most ten changing widths.
TEST_F(PdfFontTest, CidWidthArrays) {
  struct Case {
    std::vector<CidWidthEntry> entries;
    const char* text;
  } cases[] = {
      {{}, "[ 231 325 500 327 389 500 631 631 500 ]"},
      {{{1, 500}, {2, 500}, {3, 500}}, "[ 1 3 500 ]"},
      {{{1, 1000}, {2, 1000}, {3, 500}, {4, 500}}, "[ 3 4 500 ]"},
      {{{1, 300}, {2, 400}, {3, 500}}, "[ 1 [300 400 500] ]"},
      {{{5, 700}}, "[ ]"},
      {{{1, 300}, {2, 300}, {3, 400}}, "[ 1 2 300 3 [400] ]"},
      {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}},
       "[ 1 [1 2 3 4 5 6 7 8 9 10] 11 [11 12] ]"},
  };
  for (const Case& c : cases) {
    auto w = BuildCidWidthArray(c.entries.data(), c.entries.size(), 1000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(*w), c.text);
  }
}

// A font whose program comes at the end gets its FontFile2 stream with the
// filters but no Length1 yet; a program in the record is written at once.
TEST_F(PdfFontTest, FontFileStreams) {
  PdfFontRecord late = Simple("Late", 1);
  late.fontFilePath = "/tmp/font";
  PdfStream* stream = nullptr;
  PdfDictionary* font = Create(late, nullptr, &stream, true);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(Target(document_, Descriptor(*font)->Find(153)), stream);
  EXPECT_EQ(Text(*stream->Find(41)), "[/ASCII85Decode /FlateDecode]");
  EXPECT_EQ(stream->Find(72), nullptr);

  PdfFontRecord now = Simple("Now", 1);
  now.fontFile.assign(100, 7);
  now.length1 = 100;
  stream = nullptr;
  font = Create(now, nullptr, &stream);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetLong(72), 100);
  EXPECT_TRUE(now.fontFile.empty()) << "the stream took the program";
  EXPECT_NE(sink_->text().find("/Length1 100"), std::string::npos);

  PdfFontRecord wrong = Simple("Wrong", 1);
  wrong.kind = kFontCidType0;
  wrong.fontFile.assign(10, 1);
  wrong.length1 = 10;
  font = Create(wrong);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Descriptor(*font)->Find(154), nullptr) << "a program of another kind gets no font file";
}

}  // namespace
}  // namespace lm::docpress
