// The page's graphics state as content operations: merged and left-out
// operators, paths, paint bits, colours and pens.
#include <gtest/gtest.h>

#include <string>

#include "exportkit/errors.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_output.h"

namespace lm::docpress {
namespace {

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    exportkit::ClearErrors();
    writer.SetStream(&stream);
  }
  // The pending operations, one a line.
  std::string Text() {
    PdfStringSink sink;
    PdfOutput o(&sink);
    stream.RenderItems(o);
    return stream.data();
  }
  PdfStream stream;
  PdfContentWriter writer;
};

TEST_F(ContentTest, MovesCollapseAndCollinearLinesMerge) {
  writer.MoveTo({5, 5});
  writer.MoveTo({0, 0});
  EXPECT_EQ(writer.LineTo({1, 1}), 1);
  EXPECT_EQ(writer.LineTo({2, 2}), 0);
  EXPECT_EQ(writer.LineTo({3, 3}), 0);
  EXPECT_EQ(writer.LineTo({3, 3}), 0);  // to the current point: nothing
  EXPECT_EQ(Text(), "0 0 m\r\n3 3 l\r\n");
}

TEST_F(ContentTest, ASegmentThatDoublesBackKeepsItsExcursion) {
  struct Case {
    PdfPoint points[3];
    const char* text;
  } cases[] = {
      {{{0, 0}, {2, 2}, {1, 1}}, "0 0 m\r\n2 2 l\r\n1 1 l\r\n"},
      {{{0, 0}, {2, 2}, {0, 0}}, "0 0 m\r\n2 2 l\r\n0 0 l\r\n"},
      {{{0, 0}, {0, 4}, {0, 1}}, "0 0 m\r\n0 4 l\r\n0 1 l\r\n"},
      {{{0, 0}, {0, 4}, {0, 6}}, "0 0 m\r\n0 6 l\r\n"},
  };
  for (const Case& c : cases) {
    PdfStream s;
    writer.SetStream(&s);
    writer.BeginPages();
    writer.SetStream(&s);
    writer.MoveTo(c.points[0]);
    writer.LineTo(c.points[1]);
    writer.LineTo(c.points[2]);
    PdfStringSink sink;
    PdfOutput o(&sink);
    s.RenderItems(o);
    EXPECT_EQ(s.data(), c.text);
  }
}

TEST_F(ContentTest, CurvesPaintBitsAndClips) {
  writer.MoveTo({0, 0});
  writer.CurveTo({0, 0}, {5, 5}, {5, 5});      // both controls on the ends: a line
  writer.CurveTo({5, 5}, {6, 7}, {8, 8});      // first control on the start: v
  writer.CurveTo({9, 9}, {10, 10}, {10, 10});  // second on the end: y
  writer.CurveTo({1, 2}, {3, 4}, {10, 10});    // ends where it starts: nothing
  writer.CurveTo({1, 2}, {3, 4}, {5, 6});
  for (int bits : {2 | 16 | 1, 16 | 4, 2 | 4, 1 | 4, 4, 8, 0, 2 | 1 | 4}) writer.PaintPath(bits);
  writer.Clip(true);
  writer.Clip(false);
  EXPECT_EQ(Text(),
            "0 0 m\r\n5 5 l\r\n6 7 8 8 v\r\n9 9 10 10 y\r\n1 2 3 4 5 6 c\r\nB\r\nh\r\nf*\r\nh\r\nf\r\ns\r\nh\r\n"
            "n\r\nn\r\nb\r\nW*\r\nW\r\n");
}

TEST_F(ContentTest, ColoursAreWrittenOnceUntilARestore) {
  writer.SetColor(kPdfModelRgb, 0x808080, false);
  writer.SetColor(kPdfModelRgb, 0x808080, false);
  writer.SetColor(kPdfModelRgb, 0xFF0000, false);
  writer.SetColor(kPdfModelCmyk, 0, false);
  writer.SetColor(kPdfModelGray, 0xFF, true);
  writer.SetColor(kPdfModelRgb, 0x00FF00, true);
  writer.SetColor(kPdfModelCmyk, 0xFF000000, true);
  writer.SaveGraphicsState();
  writer.RestoreGraphicsState();
  writer.RestoreGraphicsState();  // unmatched: no Q, but the cache is gone
  writer.SetColor(kPdfModelCmyk, 0xFF000000, true);
  EXPECT_EQ(Text(), "0.50196 g\r\n1 0 0 rg\r\n0 0 0 0 k\r\n1 G\r\n0 1 0 RG\r\n1 0 0 0 K\r\nq\r\nQ\r\n1 0 0 0 K\r\n");
}

TEST_F(ContentTest, AModelWithoutOperatorsIsAnErrorNotTheLastColour) {
  writer.SetColor(kPdfModelRgb, 0xFF0000, false);
  EXPECT_EQ(writer.SetColor(3, 0x123, false), 0);
  EXPECT_NE(exportkit::GetErrorCount(), 0);
}

TEST_F(ContentTest, ConversionTargetConvertsAllButGrey) {
  writer.SetConversionTarget(kPdfModelCmyk, [](uint32_t v, int32_t from, int32_t to, uint32_t* out) {
    *out = from == kPdfModelRgb && to == kPdfModelCmyk && v == 0xFF0000 ? 0x00FFFF00 : 0;
    return true;
  });
  writer.SetColor(kPdfModelRgb, 0xFF0000, false);
  writer.SetColor(kPdfModelGray, 0x00, false);
  EXPECT_EQ(Text(), "0 1 1 0 k\r\n0 g\r\n");
}

TEST_F(ContentTest, PensAndPageMatrix) {
  writer.PushMatrix(1, 0, 0, -1, 0, 792);
  writer.SetPen(nullptr);  // after a reset only the width differs
  PdfPen pen;
  pen.width = 2;
  pen.join = 0;
  pen.cap = 1;
  pen.miterLimit = 1.41421;
  writer.SetPen(&pen);
  writer.SetPen(&pen);
  pen.join = 5;
  EXPECT_EQ(writer.SetPen(&pen), 0);
  writer.PopMatrix();
  writer.PopMatrix();  // nothing left to close
  EXPECT_EQ(Text(), "q\r\n1 0 0 -1 0 792 cm\r\n0 w\r\n2 w\r\n1 J\r\n1.41421 M\r\nQ\r\n");
}

}  // namespace
}  // namespace lm::docpress
