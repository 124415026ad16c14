// Reading the type attributes of the text in edit, of selected objects and
// of the defaults.
#include <gtest/gtest.h>

#include "fontstyler_fixture.h"
#include "read_attributes.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kReadFirst = "/pages/0/layers/0/objects/0";
constexpr const char* kSecond = "/pages/0/layers/0/objects/1";

void ExpectAllKnown(const TypeAttributes& r) {
  EXPECT_EQ(r.charKnown, kCharKnownAll);
  EXPECT_EQ(r.paraKnownA, kParaKnownAllA);
  EXPECT_EQ(r.paraKnownB, kParaKnownAllB);
  EXPECT_EQ(r.paraKnownC, kParaKnownAllC);
  EXPECT_EQ(r.paraKnownD, kParaKnownAllD);
}

class ReadAttributes : public EngineTest {
 protected:
  TypeAttributes Read() {
    TypeAttributes record = DefaultTypeAttributes();
    ReadTypeAttributes(record, false);
    return record;
  }
};

TEST_F(ReadAttributes, ACaretReadsEveryAttributeAndARangeOverBoldAndPlainDoesNot) {
  Open(DocumentOf({TextObject(72, "Plain bold", {{0, false}, {6, true}})}));
  Edit(kReadFirst, 7, -1);
  const TypeAttributes caret = Read();
  ExpectAllKnown(caret);
  EXPECT_EQ(caret.bold, 1);
  EXPECT_EQ(caret.size, 12.0);
  EXPECT_STREQ(caret.fontName, "DejaVu Sans");

  Edit(kReadFirst, 2, 8);
  const TypeAttributes mixed = Read();
  EXPECT_EQ(mixed.charKnown & kCharBold, 0u);
  EXPECT_EQ(mixed.charKnown & (kCharFont | kCharSize | kCharItalic), kCharFont | kCharSize | kCharItalic);
}

TEST_F(ReadAttributes, TwoObjectsOneBoldOnePlainShareOnlyTheirFont) {
  Open(DocumentOf({TextObject(72, "Bold", {{0, true}}), TextObject(150, "Plain", {{0, false}})}));
  Select({kReadFirst, kSecond});
  const TypeAttributes r = Read();
  EXPECT_EQ(r.charKnown & kCharBold, 0u);
  EXPECT_NE(r.charKnown & kCharFont, 0u);
  EXPECT_NE(r.charKnown & kCharItalic, 0u);
  EXPECT_EQ(r.paraKnownA & kParaAJustify, kParaAJustify);
}

TEST_F(ReadAttributes, AGroupOfSixtyTextsReadsEverythingMixed) {
  json members = json::array();
  for (int i = 0; i < 60; ++i) members.push_back(TextObject(72 + i, "Same", {{0, false}}));
  Open(DocumentOf({Group(members)}));
  Select({kReadFirst});
  const TypeAttributes r = Read();
  EXPECT_EQ(r.charKnown | r.paraKnownA | r.paraKnownB | r.paraKnownC | r.paraKnownD, 0u);
}

TEST_F(ReadAttributes, NothingSelectedReadsTheDefaultsAllKnown) {
  Open(DocumentOf(json::array({Rectangle(72)})));
  lm::TextStyle defaults{};
  procs().GetDefaultTextStyle(&defaults);
  const TypeAttributes r = Read();
  ExpectAllKnown(r);
  EXPECT_EQ(r.size, lm::FixedToDouble(lm::Fixed((uint32_t(uint16_t(defaults.size)) << 16) | defaults.sizeFraction)));
  EXPECT_EQ(r.bold, (defaults.face & lm::kFaceBold) ? 1 : 0);
  EXPECT_EQ(r.styleKnown & kStyleChar, kStyleChar);  // the defaults name no entry: id 0, known
  EXPECT_EQ(r.charStyleId, 0);
}

TEST_F(ReadAttributes, VerticalAndHorizontalTextsAreBothOnlyInDoubleByteMode) {
  Open(DocumentOf({TextObject(72, "Down", {{0, false}}), TextObject(150, "Across", {{0, false}})}));
  static_cast<lm::TextObjectData*>(procs().GetTextObjectData(At(kReadFirst)))->flags |= lm::kTextVertical;
  Select({kReadFirst, kSecond});
  EXPECT_EQ(Read().verticalText, 0);
  globals().doubleByteText = 1;
  EXPECT_EQ(Read().verticalText, 2);
  Select({kReadFirst});
  EXPECT_EQ(Read().verticalText, 1);
  globals().doubleByteText = 0;
}

TEST_F(ReadAttributes, LinkInksAreZeroWhereRunsDifferOrNoEngineKnowsTheLink) {
  json text = TextObject(72, "A link here", {{0, false}, {2, true}});
  text["content"]["styles"][1]["flags"] = lm::kRunLinkStyle;
  text["content"]["styles"][1]["extension"] = 4;
  Open(DocumentOf({text}));
  Edit(kReadFirst, 0, 6);  // both runs
  TypeAttributes r = DefaultTypeAttributes();
  r.linkInk = r.visitedLinkInk = 99;
  ReadTypeAttributes(r, false);
  EXPECT_EQ(r.linkInk, 0u);
  EXPECT_EQ(r.visitedLinkInk, 0u);
  Edit(kReadFirst, 3, 6);  // the link only, without the URL engine loaded
  r.linkInk = r.visitedLinkInk = 99;
  ReadTypeAttributes(r, false);
  EXPECT_EQ(r.linkInk, 0u);
  EXPECT_EQ(r.visitedLinkInk, 0u);
}

}  // namespace
