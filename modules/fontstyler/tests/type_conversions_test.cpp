// The conversions between the record and the host's paragraph and run
// records, and the refusals of the building rules.
#include <gtest/gtest.h>

#include <cmath>

#include "fontstyler_fixture.h"
#include "type_conversions.h"

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

class Conversions : public EngineTest {};

TEST_F(Conversions, PercentageLeadingIsTheHostRatioOverAHundred) {
  TypeAttributes record = DefaultTypeAttributes();
  record.leadingMode = 1;
  record.leading = 150;
  record.paraChangedA = kParaALeading;
  const HostChange change = BuildHostChange(record, false, false);
  EXPECT_EQ(change.format.leadingRatio, 0x18000);
  EXPECT_EQ(change.format.leading, 0);
  EXPECT_EQ(change.paragraphMask, uint32_t(lm::kParaLeading));

  // 0x13C08 is 1.23449...: its fraction is rounded to three places first.
  lm::ParagraphFormat format{};
  format.leadingRatio = 0x13C08;
  TypeAttributes read = DefaultTypeAttributes();
  ClearKnown(read);
  ReadParagraphFields(format, lm::kParaLeading, read);
  EXPECT_EQ(read.leadingMode, 1);
  EXPECT_DOUBLE_EQ(read.leading, 123.4);
  EXPECT_EQ(read.paraKnownA, kParaALeading);
}

TEST_F(Conversions, JustificationCodesWithoutANameLeaveTheFieldKnown) {
  for (int16_t code : {int16_t(2), int16_t(3)}) {
    lm::ParagraphFormat format{};
    format.alignment = code;
    TypeAttributes read = DefaultTypeAttributes();
    read.justification = 4;
    ClearKnown(read);
    ReadParagraphFields(format, lm::kParaAlignment, read);
    EXPECT_EQ(read.justification, 4) << code;
    EXPECT_EQ(read.paraKnownA, kParaAJustify) << code;
  }
  lm::ParagraphFormat right{};
  right.alignment = -1;
  TypeAttributes read = DefaultTypeAttributes();
  ReadParagraphFields(right, lm::kParaAlignment, read);
  EXPECT_EQ(read.justification, 3);
}

// The percentages kept as 16.16 host values come back within 0.1 percent.
TEST_F(Conversions, PercentagesRoundTripThroughTheHostRecord) {
  for (double percent : {0.0, 12.5, 33.3, 75.0, 100.0, 137.7, 199.9}) {
    TypeAttributes record = DefaultTypeAttributes();
    record.lastLineJustify = record.minLineWidth = percent;
    record.letterSpaceMin = record.letterSpaceDesired = record.letterSpaceMax = percent;
    record.wordSpaceMin = record.wordSpaceDesired = record.wordSpaceMax = percent;
    record.paraChangedA = kParaALastLine | kParaAMinLine;
    record.paraChangedD = 0x3F;
    const HostChange change = BuildHostChange(record, false, false);
    TypeAttributes back = DefaultTypeAttributes();
    ClearKnown(back);
    ReadParagraphFields(change.format, change.paragraphMask, back);
    for (double value : {back.lastLineJustify, back.minLineWidth, back.letterSpaceMin, back.letterSpaceDesired,
                         back.letterSpaceMax, back.wordSpaceMin, back.wordSpaceDesired, back.wordSpaceMax}) {
      EXPECT_NEAR(value, percent, 0.1) << percent;
    }
    EXPECT_EQ(back.paraKnownD, 0x3Fu);
  }
  // Normal spacing is 0 in the host, a full last line 0 too.
  TypeAttributes normal = DefaultTypeAttributes();
  normal.lastLineJustify = 100;
  normal.paraChangedA = kParaALastLine;
  normal.paraChangedD = 0x2;
  const HostChange change = BuildHostChange(normal, false, false);
  EXPECT_EQ(change.format.letterSpacing[1], 0);
  EXPECT_EQ(change.format.lastLine, 0);
}

TEST_F(Conversions, IncompleteDropCapsInksAndFramesAreNotApplied) {
  TypeAttributes record = DefaultTypeAttributes();
  record.dropCapLines = 3;
  record.dropCapChars = 0;
  record.fillInk = 0;
  record.frameInk = 5;
  record.frameStroke = 0;
  record.paraChangedB = kParaBDropCap;
  record.charChanged = kCharFill | kCharFrame;
  const HostChange change = BuildHostChange(record, false, false);
  EXPECT_EQ(change.paragraphMask, uint32_t(lm::kParaDropCap));
  EXPECT_EQ(change.format.dropCap, 0);
  EXPECT_EQ(change.format.dropCapLines, 0);
  EXPECT_EQ(change.runMask, 0u);

  record.dropCapChars = 2;
  record.fillInk = 9;
  record.frameStroke = 6;
  const HostChange whole = BuildHostChange(record, false, false);
  EXPECT_EQ(whole.format.dropCap, -1);
  EXPECT_EQ(whole.format.dropCapLines, 3);
  EXPECT_EQ(whole.format.dropCapChars, 2);
  EXPECT_EQ(whole.runMask, uint32_t(lm::kSelectInk | lm::kSelectFrameInk | lm::kSelectFrameStroke));
}

TEST_F(Conversions, FacesGoThroughTheKeepMaskOrAsOwnBitsOfASample) {
  TypeAttributes record = DefaultTypeAttributes();
  record.bold = 1;
  record.italic = 0;
  record.charChanged = kCharBold | kCharItalic;
  const HostChange applied = BuildHostChange(record, false, false);
  EXPECT_EQ(applied.runMask, uint32_t(lm::kSelectFace | lm::kSelectOr | lm::kSelectAnd));
  EXPECT_EQ(applied.style.face, lm::kFaceBold);
  EXPECT_EQ(globals().faceKeepMask, uint8_t(~(lm::kFaceBold | lm::kFaceItalic)));
  const HostChange sample = BuildHostChange(record, false, true);
  EXPECT_EQ(sample.runMask, 0x3000000u);
}

TEST_F(Conversions, ScalesBecomeFractionsAndReadBack) {
  TypeAttributes record = DefaultTypeAttributes();
  record.scaleX = 150;
  record.scaleY = 80;
  record.charChanged = kCharScale;
  const HostChange change = BuildHostChange(record, false, false);
  EXPECT_EQ(change.style.scaleNum[0] * 2, change.style.scaleDen[0] * 3);
  TypeAttributes back = DefaultTypeAttributes();
  ClearKnown(back);
  ReadCharFields(change.style, change.runMask, 0, 0, back);
  EXPECT_NEAR(back.scaleX, 150, 0.01);
  EXPECT_NEAR(back.scaleY, 80, 0.01);
  EXPECT_EQ(back.charKnown & kCharScale, kCharScale);
}

}  // namespace
