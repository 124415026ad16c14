// Type in words: the items of paragraph and character descriptions, the
// break rule of the text, and the chains of styles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fontstyler_fixture.h"
#include "sdk/module_resources.h"
#include "style_sheet_entries.h"
#include "type_description.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

class TypeDescription : public EngineTest {
 protected:
  TypeDescription() { lm::ModuleInstance = &lumaro_module_resources; }
  ~TypeDescription() override { lm::ModuleInstance = nullptr; }
  // A record that knows everything and changes nothing; the text sets every attribute itself.
  static TypeAttributes Known() {
    TypeAttributes r = DefaultTypeAttributes();
    ClearChanged(r);
    r.charKnown = kCharKnownAll;
    r.paraKnownA = kParaKnownAllA;
    r.paraKnownB = kParaKnownAllB;
    r.paraKnownC = kParaKnownAllC;
    r.paraKnownD = kParaKnownAllD;
    r.tabsKnown = 1;
    r.charStyleMask = r.paraStyleMask = ~0u;
    return r;
  }
  std::string Paragraph(const TypeAttributes& r, bool all) {
    DescriptionText text;
    DescribeParagraphAttributes(text, r, all);
    return text.text();
  }
  std::string Character(const TypeAttributes& r, bool all) {
    DescriptionText text;
    DescribeCharacterAttributes(text, r, all);
    return text.text();
  }
};

TEST_F(TypeDescription, ParagraphItemsTakeTheirLabelsValuesAndSeparators) {
  Open(DocumentOf(json::array()));
  TypeAttributes r = Known();
  r.justification = 1;
  r.leadingMode = 1;
  r.leading = 120;
  EXPECT_EQ(Paragraph(r, true).rfind("Justification: Left; Line Spacing: Percentage = 120.0000%; ", 0), 0u)
      << Paragraph(r, true);
  // Only what changes: the mixed justification reads " Many different".
  r.paraKnownA &= ~uint32_t(kParaAJustify);
  r.paraChangedA = kParaAJustify;
  EXPECT_EQ(Paragraph(r, false), "Justification:  Many different");
  r = Known();
  r.paraChangedB = kParaBDropCap;
  r.dropCapLines = 3;
  r.dropCapChars = 1;
  EXPECT_EQ(Paragraph(r, false), "DropCaps: 3 lines 1 char");
  // What the text sets itself (its mask bit clear) is described although unchanged.
  r = Known();
  r.paraStyleMask = ~uint32_t(0x100);
  r.spaceAfter = 6;
  EXPECT_EQ(Paragraph(r, false), "After Paragraph Spacing: 6.0000 Pt");
}

TEST_F(TypeDescription, CharacterItemsFollowTheTable) {
  Open(DocumentOf(json::array()));
  const struct {
    uint32_t changed;
    double kerning, shift, scaleX, scaleY;
    bool all;
    const char* expected;
  } cases[] = {
      {kCharKerning, 0, 0, 100, 100, false, ""},
      {kCharKerning, 0, 0, 100, 100, true, "Kerning: Normal"},
      {kCharKerning, -0.5, 0, 100, 100, false, "Kerning: Tight 0.5000 Pt"},
      {kCharShift, 0, -4, 100, 100, false, "SuperScript 4.0000 Pt"},
      {kCharShift, 0, 4, 100, 100, false, "SubScript 4.0000 Point"},
      {kCharScale, 0, 0, 100, 100, false, "Scaled: 100%"},
      {kCharScale, 0, 0, 120, 80, false, "ScaledX 120.0000% ScaledY 80.0000%"},
      {kCharScale | kCharKerning, -1, 0, 150, 150, false, "Kerning: Tight 1.0000 Pt; Scaled 150.0000%"},
  };
  for (const auto& c : cases) {
    TypeAttributes r = Known();
    r.charChanged = c.changed;
    r.kerning = c.kerning;
    r.baselineShift = c.shift;
    r.scaleX = c.scaleX;
    r.scaleY = c.scaleY;
    std::string text = Character(r, c.all);
    if (c.all) text = text.substr(text.find("Kerning"), std::strlen(c.expected));
    EXPECT_EQ(text, c.expected) << c.expected;
  }
  TypeAttributes r = Known();
  r.charChanged = kCharBold | kCharItalic;
  r.bold = 1;
  r.charKnown &= ~uint32_t(kCharItalic);
  EXPECT_EQ(Character(r, false), "Style:  Bold Some Italic");
}

TEST_F(TypeDescription, LongTextsBreakIntoRunsOfAThousand) {
  Open(DocumentOf(json::array()));
  // A piece without a blank in an empty run: cut at 1000 by a break.
  DescriptionText text;
  text.AppendPiece(std::string(1200, 'x'));
  ASSERT_EQ(text.text().size(), 1201u);
  EXPECT_EQ(text.text()[1000], ' ');
  // In a run that holds text, a piece without a blank starts a new run.
  DescriptionText retry;
  retry.AppendPiece(std::string(900, 'a'));
  retry.AppendPiece(std::string(200, 'b'));
  EXPECT_EQ(retry.text().find(' '), 900u);
  // A piece of 300 into a run of 900 is split at its last blank within the first 100.
  DescriptionText split;
  split.AppendPiece(std::string(900, 'a'));
  split.AppendPiece(std::string(50, 'b') + " " + std::string(249, 'c'));
  EXPECT_EQ(split.text().substr(950, 3), "  c");
  // Carriage return and line feed do not start a run: the break comes after
  // 808 characters of four lines, not at the fifth line's start.
  DescriptionText lines;
  for (int i = 0; i < 5; ++i) lines.AppendText(std::string(200, 'l')), lines.AppendNewline();
  EXPECT_EQ(lines.text().find(' '), 808u);
  // The text stops growing near 25000 characters: what does not fit is dropped, and all after it.
  DescriptionText full;
  for (int i = 0; i < 30; ++i) full.AppendPiece(std::string(999, 'f')), full.AppendBreak();
  EXPECT_LE(full.text().size(), 26000u);
  EXPECT_GE(full.text().size(), 25000u);
  // A 300-character name: a character a piece, '{' as '.', a break every 80.
  DescriptionText name;
  name.AppendText(std::string(79, 'n') + "{" + std::string(220, 'n'));
  EXPECT_EQ(name.text().substr(78, 3), "n. ");
  EXPECT_EQ(name.text().size(), 300u + 3);
}

TEST_F(TypeDescription, AStyleChainHasOneLineAStyle) {
  Open(DocumentOf(json::array()));
  TypeAttributes r = Known();
  StyleOptions options;
  options.makeParagraph = 1;
  std::strcpy(options.name, "Root");
  r.spaceAfter = 4;
  CreateTypeStyles(r, options);
  const int32_t root = FindParagraphStyleByName("Root");
  options.paraBasedOn = root;
  std::strcpy(options.name, "Middle");
  r.spaceAfter = 8;
  CreateTypeStyles(r, options);
  const int32_t middle = FindParagraphStyleByName("Middle");
  options.paraBasedOn = middle;
  std::strcpy(options.name, "Leaf");
  r.spaceBefore = 2;
  CreateTypeStyles(r, options);
  TypeAttributes record = Known();
  record.isCharStyle = 0;
  record.styleKnown = kStylePara;
  record.paraStyleId = FindParagraphStyleByName("Leaf");
  const std::string text = DescribeTypeAttributes(record);
  size_t lines = 0;
  for (size_t at = text.find("is: "); at != std::string::npos; at = text.find("is: ", at + 1)) ++lines;
  EXPECT_EQ(lines, 3u) << text;
  EXPECT_NE(text.find("Leaf is: Middle + Before Paragraph Spacing: 2.0000 Pt"), std::string::npos) << text;
  EXPECT_NE(text.find("Middle is: Root + After Paragraph Spacing: 8.0000 Pt"), std::string::npos) << text;
  EXPECT_NE(text.find("Root is: Justification: "), std::string::npos) << text;
  record.styleKnown = 0;
  EXPECT_EQ(DescribeTypeAttributes(record), "Multiple Styles in Selection  ");
}

}  // namespace
