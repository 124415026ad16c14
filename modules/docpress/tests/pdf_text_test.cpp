// Text objects: runs placed relative to the one before (merged strings,
// blanks, Td, T*), joined text objects, the shadow colour, used codes and
// subset tags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "exportkit/errors.h"
#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_output.h"
#include "pdf_fonts.h"
#include "pdf_text.h"

namespace lm::docpress {
namespace {

class TextTest : public ::testing::Test {
 protected:
  TextTest() {
    exportkit::ClearErrors();
    writer.SetStream(stream.get());
    text.SetSpaceWidth([] { return 3.0; });
    text.SetOptimize(true);
  }
  std::string Text() {
    PdfStringSink sink;
    PdfOutput o(&sink);
    stream->RenderItems(o);
    std::string out = stream->data();
    for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n")) out.replace(at, 2, "|");
    return out;
  }
  // A text object with font F1 size 10 and the runs (x, y, width, text).
  void Runs(std::initializer_list<std::tuple<double, double, double, const char*>> runs, double leading = 0) {
    text.BeginText();
    const double m[6] = {1, 0, 0, -1, 0, 0};
    text.SetTextMatrix(m);
    text.SetFont(PdfNameToId("F1"), 10);
    text.SetLeading(leading);
    for (const auto& [x, y, w, t] : runs) {
      text.PlaceRun(x, y, w);
      text.ShowText(t);
    }
    text.EndText();
  }
  std::unique_ptr<PdfStream> stream = std::make_unique<PdfStream>();
  PdfContentWriter writer;
  PdfTextWriter text{writer};
};

TEST_F(TextTest, RunsPlacedAfterTheOneBefore) {
  struct Case {
    const char* what;
    double secondX, secondY, leading;
    const char* content;
  } cases[] = {
      {"adjacent", 30, 100, 0, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|0 TL|10 -100 Td|(ab) Tj|ET|"},
      {"one blank", 33, 100, 0, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|0 TL|10 -100 Td|(a b) Tj|ET|"},
      {"three blanks", 39, 100, 0, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|0 TL|10 -100 Td|(a) Tj|29 0 Td|(b) Tj|ET|"},
      {"small gap", 31, 100, 0, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|0 TL|10 -100 Td|[(a) -100 (b)] TJ|ET|"},
      {"one leading", 10, 112, 12, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|10 -100 Td|(a) Tj|(b) '|ET|"},
      {"two leadings", 10, 124, 12, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|10 -100 Td|(a) Tj|T*|(b) '|ET|"},
      {"another line", 10, 150, 12, "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|10 -100 Td|(a) Tj|0 -50 Td|(b) Tj|ET|"},
  };
  for (const Case& c : cases) {
    stream = std::make_unique<PdfStream>();
    writer.SetStream(stream.get());
    Runs({{10, 100, 20, "a"}, {c.secondX, c.secondY, 20, "b"}}, c.leading);
    EXPECT_EQ(Text(), c.content) << c.what;
  }
}

// A run placed right after its Tm starts at the Tm's origin; later runs
// move from there as from a Td.
TEST_F(TextTest, FirstRunJoinsTheMatrixWrittenJustBefore) {
  struct Case {
    const char* what;
    double matrix[6];
    const char* content;
  } cases[] = {
      {"flipped", {1, 0, 0, -1, 0, 0}, "BT|/F1 10 Tf|1 0 0 -1 10 100 Tm|(a) Tj|0 -12 Td|(b) Tj|ET|"},
      {"moved and scaled", {2, 0, 0, -2, 5, 7}, "BT|/F1 10 Tf|2 0 0 -2 25 207 Tm|(a) Tj|0 -12 Td|(b) Tj|ET|"},
      {"turned", {0, 1, 1, 0, 0, 0}, "BT|/F1 10 Tf|0 1 1 0 -100 10 Tm|(a) Tj|0 -12 Td|(b) Tj|ET|"},
  };
  for (const Case& c : cases) {
    stream = std::make_unique<PdfStream>();
    writer.SetStream(stream.get());
    text.BeginText();
    text.SetFont(PdfNameToId("F1"), 10);
    text.SetTextMatrix(c.matrix);
    text.PlaceRun(10, 100, 20);
    text.ShowText("a");
    text.PlaceRun(10, 112, 20);
    text.ShowText("b");
    text.EndText();
    EXPECT_EQ(Text(), c.content) << c.what;
  }
  // Placed again before any text shows, the run still starts from the matrix.
  stream = std::make_unique<PdfStream>();
  writer.SetStream(stream.get());
  text.BeginText();
  const double flipped[6] = {1, 0, 0, -1, 0, 0};
  text.SetTextMatrix(flipped);
  text.PlaceRun(10, 100, 20);
  text.PlaceRun(20, 150, 20);
  text.ShowText("c");
  text.EndText();
  EXPECT_EQ(Text(), "BT|1 0 0 -1 20 150 Tm|(c) Tj|ET|");
}

// A text object right after an ET goes on in the one before, placed from
// where its last line started (anything written between them keeps them
// apart: see the saved state below).
TEST_F(TextTest, ConsecutiveTextObjectsJoin) {
  Runs({{10, 100, 20, "a"}});
  text.BeginText();
  text.ShowText("b");
  text.EndText();
  Runs({{10, 112, 20, "c"}, {40, 112, 10, "d"}});
  EXPECT_EQ(Text(), "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|0 TL|10 -100 Td|(ab) Tj|0 -12 Td|(c) Tj|30 0 Td|(d) Tj|ET|");
}

// The font, leading, scaling and render mode outlive ET; a Q or a new
// stream may bring back other values, so they are written again after one.
TEST_F(TextTest, TextStateWrittenAgainOnlyAfterARestore) {
  struct Case {
    const char* what;
    const char* between;  // written between the two text objects
    const char* content;
  } cases[] = {
      {"nothing: one text object", "",
       "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|90 Tz|1 Tr|10 -100 Td|[(a) 2000 (a)] TJ|ET|"},
      {"a saved state", "q",
       "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|90 Tz|1 Tr|10 -100 Td|(a) Tj|ET|q|BT|1 0 0 -1 10 100 Tm|(a) Tj|ET|"},
      {"a restored state", "qQ",
       "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|90 Tz|1 Tr|10 -100 Td|(a) Tj|ET|q|Q|BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|"
       "90 Tz|1 Tr|10 -100 Td|(a) Tj|ET|"},
      {"a new stream", "s", "BT|1 0 0 -1 0 0 Tm|/F1 10 Tf|12 TL|90 Tz|1 Tr|10 -100 Td|(a) Tj|ET|"},
  };
  for (const Case& c : cases) {
    stream = std::make_unique<PdfStream>();
    writer.SetStream(stream.get());
    auto object = [&] {
      text.BeginText();
      const double m[6] = {1, 0, 0, -1, 0, 0};
      text.SetTextMatrix(m);
      text.SetFont(PdfNameToId("F1"), 10);
      text.SetLeading(12);
      text.SetHorizontalScaling(90);
      text.SetRenderMode(1);
      text.PlaceRun(10, 100, 20);
      text.ShowText("a");
      text.EndText();
    };
    object();
    for (const char* op = c.between; *op != 0; ++op) {
      if (*op == 'q') writer.SaveGraphicsState();
      if (*op == 'Q') writer.RestoreGraphicsState();
      if (*op == 's') {
        stream = std::make_unique<PdfStream>();
        writer.SetStream(stream.get());
      }
    }
    object();
    EXPECT_EQ(Text(), c.content) << c.what;
  }
}

TEST_F(TextTest, SpacingWrittenOnlyWhenOptimizing) {
  text.SetOptimize(false);
  text.BeginText();
  text.SetCharSpacing(1);
  text.SetWordSpacing(0.001);  // counts as 0
  text.SetHorizontalScaling(100);
  text.SetRenderMode(2);
  text.SetRenderMode(9);  // ignored
  text.EndText();
  text.SetOptimize(true);
  text.BeginText();
  text.SetCharSpacing(1);
  text.EndText();
  EXPECT_EQ(Text(), "BT|100 Tz|2 Tr|1 Tc|ET|");
}

TEST(TextColorTest, ShadowColours) {
  struct Case {
    int32_t model;
    uint32_t value, shadow;
    int32_t modelAfter;
  } cases[] = {
      {kPdfModelGray, 0, 128, kPdfModelGray},
      {kPdfModelGray, 230, 204, kPdfModelGray},
      {kPdfModelRgb, 0x102030, 0x889098, kPdfModelRgb},
      {kPdfModelRgb, 0xF0E0D0, 0xE0C0A0, kPdfModelRgb},
      {kPdfModelCmyk, 0x10101010, 0x88888888, kPdfModelCmyk},
      {7, 5, 160, kPdfModelGray},
  };
  for (const Case& c : cases) {
    int32_t model = c.model;
    EXPECT_EQ(PdfShadowColor(c.value, &model), c.shadow) << c.value;
    EXPECT_EQ(model, c.modelAfter);
  }
}

TEST(FontListTest, UsedCodesAndSubsetTags) {
  UsedCodeSet used;
  PdfMarkUsedCodes(used, "Hi", false);
  EXPECT_TRUE(used.Has('H') && used.Has('i') && !used.Has('h'));
  UsedCodeSet field;
  PdfMarkUsedCodes(field, "x", true);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(field.Has(uint8_t(c)), c >= 32 && c != 96) << c;
  EXPECT_EQ(PdfSubsetTag("", UsedCodeSet{}), "QUARRO+");
  const std::string tag = PdfSubsetTag("NimbusSans-Regular", used);
  EXPECT_EQ(tag, PdfSubsetTag("NimbusSans-Regular", used));
  EXPECT_NE(tag, PdfSubsetTag("NimbusSans-Regular", field));
  ASSERT_EQ(tag.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(tag[size_t(i)] >= 'A' && tag[size_t(i)] <= 'Z');
  EXPECT_EQ(tag[6], '+');
}

TEST(FontListTest, StandardFontMapping) {
  struct Case {
    uint32_t flags, style;
    const char* baseFont;
  } cases[] = {
      {kFontFlagFixedPitch, 0, "Courier"},         {kFontFlagFixedPitch, 3, "Courier-BoldOblique"},
      {kFontFlagSerif, 0, "Times-Roman"},          {kFontFlagSerif, 2, "Times-Italic"},
      {kFontFlagNonsymbolic, 1, "Helvetica-Bold"}, {kFontFlagSymbolic, 0, "ZapfDingbats"},
  };
  for (const Case& c : cases) {
    PdfFontRecord r;
    r.kind = kFontTrueType;
    r.flags = c.flags;
    PdfMapToStandardFont(r, c.style);
    EXPECT_STREQ(r.baseFont, c.baseFont);
    EXPECT_EQ(r.isStandard14, 1u);
    EXPECT_EQ(r.kind, uint32_t(kFontType1));
  }
  PdfFontRecord fallback;
  ASSERT_TRUE(DescribeFallbackFont(fallback, kFontCidType2, 0, true));
  EXPECT_STREQ(fallback.postScriptName, "@MS-Mincho-90ms-RKSJ-V");
  EXPECT_EQ(fallback.encoding, kCMap90msRksjV);
}

}  // namespace
}  // namespace lm::docpress
