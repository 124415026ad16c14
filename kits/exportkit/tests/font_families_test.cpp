// Font names as CSS values and the generic family a face's metrics give.
#include "exportkit/font_families.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontFamiliesTest, NamesAreQuotedWhenCssNeedsIt) {
  const struct {
    const char* name;
    const char* css;
  } cases[] = {
      {"Verdana", "Verdana"}, {"Times-Roman_2", "Times-Roman_2"},       {"DejaVu Sans", "'DejaVu Sans'"},
      {"3Dumb", "'3Dumb'"},   {"Joe's \"Hand\"", "'Joe\\'s \"Hand\"'"}, {"Back\\slash", "'Back\\\\slash'"},
  };
  for (const auto& c : cases) EXPECT_EQ(lm::exportkit::QuoteFontName(c.name), c.css) << c.name;
}

TEST(FontFamiliesTest, TheGenericFamilyComesFromPanoseOrFromPitchAndFamily) {
  constexpr int16_t kTrueType = 2, kOther = 1;
  const struct {
    const char* face;
    int16_t technology;
    const char* generic;
  } cases[] = {
      // PANOSE of the TrueType faces: serif style 11-13 is sans, the arm
      // styles of a serif face give serif.
      {"DejaVu Sans", kTrueType, "sans-serif"},
      {"DejaVu Serif", kTrueType, "serif"},
      // Asked as other fonts: FF_SWISS gives sans-serif, a fixed-pitch
      // FF_MODERN face monospace, FF_ROMAN serif.
      {"DejaVu Sans", kOther, "sans-serif"},
      {"DejaVu Sans Mono", kOther, "monospace"},
      {"DejaVu Serif", kOther, "serif"},
  };
  for (const auto& c : cases) {
    const char* generic = lm::exportkit::GenericFontFamily(c.face, c.technology);
    ASSERT_NE(generic, nullptr) << c.face << " " << c.technology;
    EXPECT_STREQ(generic, c.generic) << c.face << " " << c.technology;
  }
}

}  // namespace
