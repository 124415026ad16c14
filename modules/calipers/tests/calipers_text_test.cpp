// The value texts of dimensions: decimals, sixteenths, feet and inches,
// tolerances, symbols and unit suffixes, under a working format set up as
// the tools load it.
#include <cstring>
#include <string>

#include "calipers_fixture.h"
#include "dim_settings.h"
#include "value_text.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

class ValueTextTest : public CalipersTest {
 protected:
  // A custom-unit format in inches, 1 to 1, with `suffix`.
  DimFormat& Format(uint16_t precision, const char* suffix, uint16_t units = 1) {
    DimFormat& format = Working().workingFormat;
    format = MakeDimFormat();
    format.customUnits = 1;
    format.units = units;
    format.customScaleFrom = format.customScaleTo = kFixedOne;
    format.precision = precision;
    format.toleranceMode = 1;
    format.rdSymbols = 1;
    format.unitSuffix[0] = uint8_t(std::strlen(suffix));
    std::memcpy(format.unitSuffix + 1, suffix, std::strlen(suffix));
    return format;
  }
};

TEST_F(ValueTextTest, LengthsInEveryPrecisionAndNotation) {
  struct Case {
    uint16_t precision;
    const char* suffix;
    double points;
    const char* text;
  };
  const Case cases[] = {
      {1, "in.", 180, " 3  in. "},
      {2, "in.", 180, " 2.5  in. "},
      {3, "in.", 180, " 2.50  in. "},
      {4, "in.", 180, " 2.500  in. "},
      {5, "in.", 180, " 2.5000  in. "},
      {3, "in.", 0.996 * 72, " 1.00  in. "},
      {3, "in.", -0.05 * 72, " -0.05  in. "},
      {6, "in.", 180, " 2 1/2  in. "},
      {6, "in.", 2.03125 * 72, " 2 1/16  in. "},  // a 32nd rounds up to the next 16th
      {6, "in.", -0.75 * 72, " -3/4  in. "},
      {6, "in.", 0.03 * 72, " 0  in. "},
      {6, "\"", 0, " 0\" "},
      {6, "\"", 63.5 * 72, " 5' 3 1/2\" "},
      {6, "\"", 60 * 72, " 5'"},
      {6, "\"", -63.5 * 72, " -5' 3 1/2\" "},
      {6, "\"", 0.01 * 72, " 0\" "},
      {6, "'", 0, " 0' "},
      {6, "'", 5.25 * 72, " 5'-3\" "},
      {6, "'", 5.99 * 72, " 6'-0\" "},
      {6, "'", 0.5 * 72, " 6\" "},
      {3, "\xB0", 1, " 0.01 \xB0 "},  // a suffix that is no letter gets no blank of its own
  };
  for (const Case& c : cases) {
    Format(c.precision, c.suffix);
    SetDisplayScale(kDimHorizontal);
    EXPECT_EQ(BuildDimTexts(F(c.points), kDimHorizontal).value, c.text) << c.precision << " " << c.points;
  }
}

TEST_F(ValueTextTest, CustomUnitsScaleTheNumber) {
  // Centimetres at 1 to 1: 2 cm of paper; at 1 to 100 the same line is 200.
  Format(3, "cm.", 3);
  SetDisplayScale(kDimHorizontal);
  EXPECT_EQ(BuildDimTexts(2 * 1857713, kDimHorizontal).value, " 2.00  cm. ");
  Working().workingFormat.customScaleTo = IntToFixed(100);
  SetDisplayScale(kDimHorizontal);
  EXPECT_EQ(BuildDimTexts(2 * 1857713, kDimHorizontal).value, " 200.00  cm. ");
}

TEST_F(ValueTextTest, WideValuesReadAsTheNarrowOnes) {
  EXPECT_EQ(FormatDecimal(40000.5, 100), "40000.50");
  EXPECT_EQ(FormatDecimal(32767.999, 100), "32768.00");
  EXPECT_EQ(FormatFraction(40000.5), "40000 1/2");
  EXPECT_EQ(FormatInchesAsFeet(40000.5), " 3333' 4 1/2\" ");
  EXPECT_EQ(FormatFeetValue(40000.25), " 40000'-3\" ");
  EXPECT_EQ(FormatDecimal(9.999, 100), "10.00");
  EXPECT_EQ(FormatDecimal(-0.05, 10), "-0.1");
  EXPECT_EQ(FormatDecimal(7.4, 1), "7");
  EXPECT_EQ(FormatDecimal(7.5, 1), "8");
  EXPECT_EQ(FormatFraction(0.0625), "1/16");
  EXPECT_EQ(FormatFraction(-0.03), "0");
}

TEST_F(ValueTextTest, TolerancesAndSymbols) {
  DimFormat& format = Format(3, "in.");
  SetDisplayScale(kDimRadial);
  format.toleranceMode = 2;
  format.toleranceUpper = F(0.05);
  format.rdSymbols = 2;
  DimTexts texts = BuildDimTexts(F(180), kDimRadial);
  EXPECT_EQ(texts.symbol, "R");
  EXPECT_EQ(texts.upper,
            "\xB1"
            "0.05");
  EXPECT_EQ(texts.lower, "");

  format.toleranceMode = 3;
  format.toleranceLower = F(-0.02);
  format.rdSymbols = 3;
  texts = BuildDimTexts(F(180), kDimDiameter);
  EXPECT_EQ(texts.symbol, "D");
  EXPECT_EQ(texts.value, " 2.50  in. ");
  EXPECT_EQ(texts.upper, "+0.05");
  EXPECT_EQ(texts.lower, "-0.02");

  // Limits replace the value by the value plus each deviation.
  format.toleranceMode = 4;
  format.toleranceUpper = F(0.5);
  format.toleranceLower = F(-0.25);
  format.rdSymbols = 1;
  texts = BuildDimTexts(F(180), kDimHorizontal);
  EXPECT_EQ(texts.symbol, "");
  EXPECT_EQ(texts.value, "");
  EXPECT_EQ(texts.upper, " 3.00  in. ");
  EXPECT_EQ(texts.lower, " 2.25  in. ");
}

TEST_F(ValueTextTest, DocumentUnitAndDoubleByteSuffix) {
  DimFormat& format = Format(3, "\xB2");
  SetDisplayScale(kDimHorizontal);
  EXPECT_EQ(BuildDimTexts(F(180), kDimHorizontal).value, " 2.50 \xB2 ");
  host_.host().globals().doubleByteText = 1;
  host_.host().globals().hostContext->drawState->font = 0;  // no font: the Latin names serve
  EXPECT_EQ(BuildDimTexts(F(180), kDimHorizontal).value, " 2.50  in. ");
  host_.host().globals().doubleByteText = 0;

  // Without custom units the document's ruler unit measures and names it.
  procs().NewDocumentOfKind(kDocumentIllustration);
  format.customUnits = 0;
  SetDisplayScale(kDimHorizontal);
  uint8_t name[32] = {};
  ASSERT_EQ(procs().GetDocumentUnitName(name), 0);
  Fixed unit = 0;
  int16_t factor = 0;
  ASSERT_EQ(procs().GetDocumentUnitScale(&unit, &factor), 0);
  const std::string unitName(reinterpret_cast<const char*>(name + 1), name[0]);
  EXPECT_EQ(BuildDimTexts(Fixed(int64_t(unit) * 5 / 2), kDimHorizontal).value, " 2.50  " + unitName + " ");
}

TEST_F(ValueTextTest, AnglesInTheirNotations) {
  struct Case {
    uint16_t units;
    double degrees;
    const char* text;
  };
  const Case cases[] = {
      {1, 30.5, "30.50\xB0"},
      {2, 30.5,
       "30\xB0"
       "30'"},
      {3, 30.515625,
       "30\xB0"
       "30'56\""},
      {4, 180, "3.14\xB0"},
      {9, 30, ""},
  };
  for (const Case& c : cases) {
    Format(3, "\xB0", c.units);
    SetDisplayScale(kDimAngular);
    EXPECT_EQ(BuildDimTexts(F(c.degrees), kDimAngular).value, c.text) << c.units;
  }
}

TEST(LatinSuffixTest, KatakanaAbbreviationsBecomeLatin) {
  struct Case {
    const char* in;
    const char* out;
    bool known;
  } const cases[] = {
      {"\xB2", "in.", true},      {"\xD0", "mm.", true}, {"\xDF", "\xB0", true},
      {"\x81\x7D", "\xB1", true}, {"cm", "cm", true},    {"x", "x", false},
  };
  for (const Case& c : cases) {
    std::string suffix = c.in;
    EXPECT_EQ(LatinUnitSuffix(suffix), c.known) << c.in;
    EXPECT_EQ(suffix, c.out);
  }
}

}  // namespace
}  // namespace lm::calipers::testing
