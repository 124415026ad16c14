// What a host text field becomes in the PDF form: value, flags, alignment
// and the widget's rectangle on an 800-point page.
#include <gtest/gtest.h>

#include "pdf_form_fields.h"
#include "sdk/fixed.h"

namespace lm::docpress {
namespace {

FixedRect Box(double top, double bottom, double left = 50, double right = 250) {
  return {DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
}

TEST(PdfFormFieldTest, ValuesAndFlags) {
  const struct {
    const char* text;
    const char* value;
    int32_t flags;
  } cases[] = {
      {"Ada", "Ada", 0},
      {"  Ada ", "  Ada ", 0},  // leading blanks are part of a value
      {"   ", "", 0},           // blanks alone are none
      {"****", "", kPdfFieldPassword},
      {"*a*", "*a*", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const PdfFieldLayout field = LayOutTextField(c.text, 0, Box(100, 120), 12, 800, 72);
    EXPECT_EQ(field.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(field.flags, c.flags) << '"' << c.text << '"';
  }
  // At most 1023 bytes of the text are the value.
  EXPECT_EQ(LayOutTextField(std::string(5000, 'x'), 0, Box(100, 120), 12, 800, 72).value.size(), 1023u);
}

// Boxes in host points (y downwards) to PDF page points, for 12-point text
// (a line is 14.4 points).
TEST(PdfFormFieldTest, RectanglesGrowToALineAndTallBoxesAreMultiline) {
  const struct {
    double top, bottom;
    double pdfTop, pdfBottom;
    int32_t flags;
  } cases[] = {
      {100, 120, 700, 680, 0},                   // a line or more: as it is
      {100, 110, 702.2, 687.8, 0},               // lower than a line: grown around its middle
      {5, 10, 800, 785.6, 0},                    // would reach above the page: a line from the top
      {100, 128.7, 700, 671.3, 0},               // just under two lines: still one
      {100, 130, 700, 670, kPdfFieldMultiline},  // more than two lines
  };
  for (const auto& c : cases) {
    const PdfFieldLayout field = LayOutTextField("a", 0, Box(c.top, c.bottom), 12, 800, 72);
    EXPECT_NEAR(FixedToDouble(field.rect.top), c.pdfTop, 0.001) << c.top;
    EXPECT_NEAR(FixedToDouble(field.rect.bottom), c.pdfBottom, 0.001) << c.top;
    EXPECT_EQ(field.rect.left, IntToFixed(50));
    EXPECT_EQ(field.rect.right, IntToFixed(250));
    EXPECT_EQ(field.flags, c.flags) << c.top;
  }
  // At twice the resolution every coordinate doubles before the flip.
  const PdfFieldLayout scaled = LayOutTextField("a", 0, Box(100, 120), 12, 800, 144);
  EXPECT_EQ(scaled.rect.top, IntToFixed(600));
  EXPECT_EQ(scaled.rect.bottom, IntToFixed(560));
  EXPECT_EQ(scaled.rect.right, IntToFixed(500));
}

TEST(PdfFormFieldTest, AlignmentGivesTheQuadding) {
  const std::pair<int16_t, int32_t> cases[] = {{0, 0}, {-1, 2}, {1, 1}, {4, 0}};
  for (const auto& [alignment, quadding] : cases)
    EXPECT_EQ(LayOutTextField("a", alignment, Box(100, 120), 12, 800, 72).quadding, quadding) << alignment;
}

}  // namespace
}  // namespace lm::docpress
