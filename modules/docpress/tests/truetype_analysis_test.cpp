// The analysis of TrueType fonts drawn through a device context (the
// installed DejaVu and IPA faces) and from font bytes (fixtures and changed
// copies): names, metrics, flags, widths, encodings, double-byte text, the
// embedding question and the temporary copy. Expected metrics are the
// fonts' own values as fontTools reads them, in thousandths of an em; StemV
// and StemH follow from capHeight and the panose weight and contrast (DejaVu
// Sans 6 and 3: 729 / 7.5 and 729 / (7.5 / 0.8); Serif Bold 8 and 5).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "exportkit/message_text.h"
#include "font_fixtures.h"
#include "host/alerts.h"
#include "host/host.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf_options_dialog.h"
#include "platform/fonts.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"
#include "truetype/truetype_analysis.h"
#include "truetype/truetype_reader.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::docpress {
namespace {

using testing::DejaVu;
using testing::Fixture;
using testing::ReadFontFile;
using testing::SelectedFace;
using testing::TableAt;

class TrueTypeAnalysisTest : public ::testing::Test {
 protected:
  TrueTypeAnalysisTest() {
    ModuleHostProcs = &host_.procs();
    ModuleHostGlobals = &host_.globals();
    ModuleInstance = &lumaro_module_resources;
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
    ResetEmbeddingPermission();
    // The embedding question is one of the module's messages.
    size_t count = 0;
    const exportkit::MessageRecord* messages = PdfOptionsMessages(&count);
    exportkit::SetModuleMessages(messages, count);
  }
  ~TrueTypeAnalysisTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  // The analysis of font bytes (no device context).
  bool AnalyzeBytes(const std::vector<uint8_t>& font, PdfFontRecord& record, bool embed, uint8_t charset = 0,
                    uint32_t style = 0) {
    record = PdfFontRecord{};
    record.kind = kFontTrueType;
    record.charset = charset;
    TrueTypeReader reader;
    if (!reader.OpenMemory(font.data(), font.size())) return false;
    PdfTextState text;
    text.style = style;
    const bool ok = AnalyzeTrueTypeTables(reader, record, embed, text);
    CurrentTrueTypeFont().Clear(nullptr, nullptr);
    return ok;
  }
  host::Host host_;
};

TEST_F(TrueTypeAnalysisTest, SimpleFontsThroughTheDeviceContext) {
  // Ascent, descent, capHeight, xHeight, italicAngle, stemV, stemH.
  using Metrics = std::array<int32_t, 7>;
  struct Case {
    const char* face;
    platform::LONG weight;
    uint32_t style;
    const char* baseFont;
    Metrics metrics;
    std::array<int32_t, 4> bbox;
    uint32_t flags;
    std::array<int32_t, 3> widths;  // firstChar, lastChar, width of A
  } cases[] = {
      {"DejaVu Sans",
       400,
       0,
       "DejaVuSans",
       {928, -236, 729, 547, 0, 97, 77},
       {-1021, -463, 1793, 1232},
       kFontFlagNonsymbolic,
       {32, 255, 684}},
      {"DejaVu Sans",
       400,
       kTextStyleBold | kTextStyleItalic,
       "DejaVuSans,BoldItalic",
       {928, -236, 729, 547, -10, 97, 77},
       {-1021, -463, 1793, 1232},
       kFontFlagNonsymbolic | kFontFlagItalic,
       {32, 255, 684}},
      {"DejaVu Serif",
       700,
       0,
       "DejaVuSerif,Bold",
       {939, -236, 729, 519, 0, 162, 64},
       {-836, -389, 1854, 1145},
       kFontFlagNonsymbolic | kFontFlagSerif,
       {32, 255, 776}},
      {"DejaVu Sans Mono",
       400,
       0,
       "DejaVuSansMono",
       {928, -236, 729, 547, 0, 97, 77},
       {-559, -375, 718, 1028},
       kFontFlagNonsymbolic | kFontFlagFixedPitch,
       {32, 32, 602}},
  };
  for (const Case& c : cases) {
    SelectedFace face(c.face, c.weight);
    PdfTextState text;
    text.dc = face.dc();
    text.style = c.style;
    PdfFontRecord record;
    ASSERT_TRUE(AnalyzeTrueTypeFont(record, false, text)) << c.face;
    EXPECT_STREQ(record.baseFont, c.baseFont);
    EXPECT_EQ(record.kind, uint32_t(kFontTrueType)) << c.baseFont;
    const Metrics metrics = {record.ascent,      record.descent, record.capHeight, record.xHeight,
                             record.italicAngle, record.stemV,   record.stemH};
    EXPECT_EQ(metrics, c.metrics) << c.baseFont;
    EXPECT_EQ(record.fontBBox, c.bbox) << c.baseFont;
    EXPECT_EQ(record.flags, c.flags) << c.baseFont;
    const size_t a = c.widths[0] == c.widths[1] ? 0 : size_t('A' - c.widths[0]);
    EXPECT_EQ((std::array<int32_t, 3>{record.firstChar, record.lastChar, record.widths[a]}), c.widths) << c.baseFont;
    EXPECT_EQ(record.encoding, uint32_t(kEncWinAnsi)) << c.baseFont;
    EXPECT_TRUE(record.fontFilePath.empty());
    EXPECT_GT(record.avgWidth, 0) << c.baseFont;
    EXPECT_GE(record.maxWidth, record.widths[a]) << c.baseFont;
  }
}

TEST_F(TrueTypeAnalysisTest, SymbolFaceIsTheStandardFont) {
  SelectedFace face("Symbol");
  PdfTextState text;
  text.dc = face.dc();
  PdfFontRecord record;
  ASSERT_TRUE(AnalyzeTrueTypeFont(record, true, text));
  EXPECT_STREQ(record.baseFont, "Symbol");
  EXPECT_EQ(record.kind, uint32_t(kFontType1));
  EXPECT_EQ(record.isStandard14, 1u);
}

TEST_F(TrueTypeAnalysisTest, DoubleByteText) {
  struct Case {
    const char* face;
    uint32_t flags;
    uint32_t encoding;
    bool monospaced;
  } cases[] = {{"IPAGothic", kTextDoubleByte, kCMap90msRksjH, true},
               {"IPAPGothic", kTextDoubleByte | kTextVertical, kCMap90msRksjV, false}};
  for (const Case& c : cases) {
    SelectedFace face(c.face, 400, platform::SHIFTJIS_CHARSET);
    PdfTextState text;
    text.dc = face.dc();
    text.flags = c.flags;
    PdfFontRecord record;
    if (!platform::LocateFace(c.face, false, false)) GTEST_SKIP() << c.face << " is not installed";
    ASSERT_TRUE(AnalyzeTrueTypeFont(record, true, text)) << c.face;
    EXPECT_EQ(record.kind, uint32_t(kFontType0));
    EXPECT_EQ(record.descendantKind, uint32_t(kFontCidType2));
    EXPECT_EQ(record.encoding, c.encoding);
    EXPECT_NE(record.flags & kFontFlagSymbolic, 0u);
    EXPECT_EQ(record.missingWidth, 1000);
    EXPECT_TRUE(record.fontFilePath.empty()) << "double-byte fonts are not embedded";
    if (c.monospaced) {
      ASSERT_EQ(record.cidWidths.size(), 95u + 64u) << c.face;
      EXPECT_EQ(record.cidWidths.front().cid, 231);
      EXPECT_EQ(record.cidWidths.back().cid, 389);
      for (const CidWidthEntry& e : record.cidWidths) EXPECT_EQ(e.width, 500);
    } else {
      EXPECT_GT(record.cidWidths.size(), 159u) << "the six ranges";
      // Thousandths of an em: a proportional face's glyphs are at most as
      // wide as the em, its half-width Latin letters narrower.
      for (const CidWidthEntry& e : record.cidWidths) EXPECT_LE(e.width, 1000) << "CID " << e.cid;
      const auto width = [&record](uint16_t cid) {
        for (const CidWidthEntry& e : record.cidWidths)
          if (e.cid == cid) return int(e.width);
        return -1;
      };
      EXPECT_GT(width(231 + 'W' - 0x20), width(231 + 'i' - 0x20));
      EXPECT_GT(width(231 + 'i' - 0x20), 0);
    }
  }
}

// From font bytes: a symbol face, an OS/2 table without heights, panose
// weights and contrasts, a face without a family name.
TEST_F(TrueTypeAnalysisTest, FontsFromBytes) {
  PdfFontRecord record;
  ASSERT_TRUE(AnalyzeBytes(ReadFontFile(Fixture("symbol.ttf")), record, false, 2));
  EXPECT_STREQ(record.baseFont, "TestSymbol");
  EXPECT_EQ(record.firstChar, 32);
  EXPECT_EQ(record.lastChar, 255);
  EXPECT_EQ(record.encoding, uint32_t(kEncUser));
  EXPECT_NE(record.flags & kFontFlagSymbolic, 0u);
  EXPECT_EQ(record.flags & kFontFlagNonsymbolic, 0u);
  // Glyph ids: .notdef, space, then one per code from 0x21, advance 500 + id.
  EXPECT_EQ(record.widths['A' - 32], 500 + 34);
  EXPECT_EQ(record.widths[0], 501);

  std::vector<uint8_t> font = ReadFontFile(DejaVu("DejaVuSerif-Bold.ttf"));
  const uint32_t os2 = TableAt(font, "OS/2").first;
  font[os2 + 32 + 4] = 6;  // bContrast 6 with bWeight 8
  ASSERT_TRUE(AnalyzeBytes(font, record, false));
  EXPECT_EQ(record.stemV, int32_t(729 / 4.5));
  EXPECT_EQ(record.stemH, int32_t(729 / (4.5 / 0.3)));
  EXPECT_STREQ(record.baseFont, "DejaVuSerif,Bold") << "the family name with the head's bold style";

  // No family name (name id 1 renamed): the PostScript name without a suffix.
  const auto [nameAt, nameLength] = TableAt(font, "name");
  ASSERT_GT(nameLength, 6u);
  const uint16_t count = LoadBE16(&font[nameAt + 2]);
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t* id = &font[nameAt + 6 + 12 * i + 6];
    if (LoadBE16(id) == 1) StoreBE16(id, 99);
  }
  ASSERT_TRUE(AnalyzeBytes(font, record, false));
  EXPECT_STREQ(record.baseFont, "DejaVuSerif-Bold");
}

// Codes that map to glyph 0 (DEL and the five unassigned windows-1252 codes
// in DejaVu Sans) get its width but stay out of AvgWidth: 609 is the average
// of the other codes' widths as fontTools reads them.
TEST_F(TrueTypeAnalysisTest, GlyphZeroIsNotAveraged) {
  std::vector<uint8_t> font = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  StoreBE16(&font[TableAt(font, "hmtx").first], 4096);  // .notdef two ems wide
  PdfFontRecord record;
  ASSERT_TRUE(AnalyzeBytes(font, record, false));
  EXPECT_EQ(record.missingWidth, 2000);
  EXPECT_EQ(record.widths[0x81 - 32], 2000);
  EXPECT_EQ(record.widths[0x7F - 32], 2000);
  EXPECT_EQ(record.avgWidth, 609);
  EXPECT_EQ(record.maxWidth, 2000) << "the maximum starts at the missing width";
}

TEST_F(TrueTypeAnalysisTest, DamagedFontsAreRefused) {
  const std::vector<uint8_t> good = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  for (const char* table : {"head", "hhea", "OS/2", "post", "name", "cmap", "hmtx"}) {
    std::vector<uint8_t> font = good;
    for (uint32_t i = 0; i < LoadBE16(&font[4]); ++i)
      if (std::memcmp(&font[12 + 16 * i], table, 4) == 0) std::memcpy(&font[12 + 16 * i], "gone", 4);
    PdfFontRecord record;
    EXPECT_FALSE(AnalyzeBytes(font, record, false)) << table;
  }
}

// fsType 2 asks once; "&No" leaves the font unembedded and is kept for the
// next font; after a new start "&Yes" makes the temporary copy.
TEST_F(TrueTypeAnalysisTest, RestrictedEmbeddingIsAskedOnce) {
  std::vector<uint8_t> font = ReadFontFile(DejaVu("DejaVuSans.ttf"));
  StoreBE16(&font[TableAt(font, "OS/2").first + 8], 2);
  host_.alerts().Answer({2});
  PdfFontRecord record;
  ASSERT_TRUE(AnalyzeBytes(font, record, true));
  ASSERT_EQ(host_.alerts().shown().size(), 1u);
  const host::ShownAlert& alert = host_.alerts().shown()[0];
  EXPECT_EQ(alert.message.find("Embedding of font DejaVuSans has been forbidden"), 0u) << alert.message;
  EXPECT_NE(alert.message.find("permission to embed DejaVuSans font?"), std::string::npos) << alert.message;
  EXPECT_EQ(alert.buttons.at(0), "&Yes");
  EXPECT_EQ(alert.buttons.at(1), "&No");
  EXPECT_TRUE(record.fontFilePath.empty());
  ASSERT_TRUE(AnalyzeBytes(font, record, true));
  EXPECT_EQ(host_.alerts().shown().size(), 1u) << "the answer is kept";
  EXPECT_TRUE(record.fontFilePath.empty());

  ResetEmbeddingPermission();
  host_.alerts().Answer({1});
  ASSERT_TRUE(AnalyzeBytes(font, record, true));
  EXPECT_EQ(host_.alerts().shown().size(), 2u);
  ASSERT_FALSE(record.fontFilePath.empty());
  EXPECT_EQ(record.length1, 0u);
  EXPECT_EQ(ReadFontFile(record.fontFilePath), font) << "the copy is the whole font";
  std::filesystem::remove(record.fontFilePath);

  // Other permissions embed without asking.
  StoreBE16(&font[TableAt(font, "OS/2").first + 8], 8);
  ResetEmbeddingPermission();
  ASSERT_TRUE(AnalyzeBytes(font, record, true));
  EXPECT_EQ(host_.alerts().shown().size(), 2u);
  ASSERT_FALSE(record.fontFilePath.empty());
  std::filesystem::remove(record.fontFilePath);
}

// The copy through the device context is the installed file.
TEST_F(TrueTypeAnalysisTest, TemporaryCopyThroughTheDeviceContext) {
  SelectedFace face("DejaVu Sans Mono");
  PdfTextState text;
  text.dc = face.dc();
  PdfFontRecord record;
  ASSERT_TRUE(AnalyzeTrueTypeFont(record, true, text));
  ASSERT_FALSE(record.fontFilePath.empty());
  EXPECT_EQ(ReadFontFile(record.fontFilePath), ReadFontFile(DejaVu("DejaVuSansMono.ttf")));
  std::filesystem::remove(record.fontFilePath);
}

}  // namespace
}  // namespace lm::docpress
