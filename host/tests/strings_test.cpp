// The host's text converters and string table, through HostProcs.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

#include "host/host.h"
#include "host/strings.h"
#include "platform/strings.h"
#include "sdk/fixed.h"

namespace {

using Buffer = std::array<uint8_t, 256>;

// A length-prefixed output buffer with guard bytes behind it, so a write past
// the 256 bytes a caller gives shows up.
struct Guarded {
  Guarded() { bytes.fill(0xA5); }
  uint8_t* out() { return bytes.data(); }
  std::string text() const { return std::string(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]); }
  bool guardIntact() const {
    for (size_t i = 256; i < bytes.size(); ++i) {
      if (bytes[i] != 0xA5) return false;
    }
    return true;
  }
  std::array<uint8_t, 272> bytes;
};

Buffer StringsLengthPrefixed(const std::string& text) {
  Buffer b{};
  b[0] = uint8_t(text.size());
  std::memcpy(b.data() + 1, text.data(), text.size());
  return b;
}

class StringsTest : public ::testing::Test {
 protected:
  lm::host::Host host_;
  lm::HostProcs& procs_ = host_.procs();
  void UseSeparator(char c) { host_.globals().decimalSeparator = c; }
};

TEST_F(StringsTest, InPlaceConversionsRoundTripAndCutAt255) {
  char text[300] = "Helvetica Bold";
  procs_.ToLengthPrefixedString(text);
  EXPECT_EQ(uint8_t(text[0]), 14);
  EXPECT_EQ(std::string(text + 1, 14), "Helvetica Bold");
  procs_.ToNulTerminatedString(text);
  EXPECT_STREQ(text, "Helvetica Bold");

  char empty[4] = "";
  procs_.ToLengthPrefixedString(empty);
  EXPECT_EQ(empty[0], 0);
  procs_.ToNulTerminatedString(empty);
  EXPECT_STREQ(empty, "");

  // 299 characters in a 300-byte buffer: 255 are kept, nothing is written
  // beyond the 256 bytes the result needs.
  std::memset(text, 'x', 299);
  text[299] = '\0';
  procs_.ToLengthPrefixedString(text);
  EXPECT_EQ(uint8_t(text[0]), 255);
  EXPECT_EQ(text[256], 'x');
  procs_.ToNulTerminatedString(text);
  EXPECT_EQ(std::strlen(text), 255u);
}

TEST_F(StringsTest, WholeNumbersBothWays) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {-32768, "-32768"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    Guarded out;
    procs_.NumToLengthPrefixedText(c.value, out.out());
    EXPECT_EQ(out.text(), c.text);
    EXPECT_EQ(procs_.PascalStringToNum(out.out()), c.value) << c.text;
  }
  const struct {
    const char* text;
    int32_t value;
  } reads[] = {{"  42 apples", 42},        {"+5", 5}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647},
               {"-99999999999", INT32_MIN}};
  for (const auto& r : reads)
    EXPECT_EQ(procs_.PascalStringToNum(StringsLengthPrefixed(r.text).data()), r.value) << r.text;
}

TEST_F(StringsTest, FixedTextRoundsHalfUpByMagnitude) {
  const struct {
    double value;
    int32_t multiplier;
    const char* text;
  } cases[] = {
      {2.5, 100, "2.50"},
      {0.996, 100, "1.00"},
      {-0.05, 10, "-0.1"},
      {7.4, 1, "7"},
      {7.5, 1, "8"},
      {-7.5, 1, "-8"},
      {1.0 / 3, 10000, "0.3333"},
      {-0.04, 10, "0.0"},
      {-32768.0, 10000, "-32768.0000"},
      {32767.99998, 10000, "32768.0000"},
      {12.25, 0, "12"},  // a multiplier below 10 means no decimals
  };
  for (const auto& c : cases) {
    Guarded out;
    procs_.FixedToLengthPrefixedText(lm::DoubleToFixed(c.value), out.out(), c.multiplier);
    EXPECT_EQ(out.text(), c.text) << c.value << " x" << c.multiplier;
  }
}

TEST_F(StringsTest, DecimalTextDropsTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.0, "1"},          {1.5, "1.5"},   {-1.5, "-1.5"},       {0.25, "0.25"},
               {-0.25, "-0.25"},    {0.0, "0"},     {-0.00001, "0"},      {1.0 / 3, "0.3333"},
               {2.0 / 3, "0.6667"}, {12.1, "12.1"}, {-32768.0, "-32768"}, {32767.99999, "32768"}};
  for (const auto& c : cases) {
    Guarded out;
    procs_.FixedToDecimalText(lm::DoubleToFixed(c.value), out.out(), 10000);
    EXPECT_EQ(out.text(), c.text) << c.value;
  }
  UseSeparator(',');
  Guarded out;
  procs_.FixedToDecimalText(lm::DoubleToFixed(2.5), out.out(), 10000);
  EXPECT_EQ(out.text(), "2,5");
}

TEST_F(StringsTest, NumbersFollowTheHostSeparator) {
  Guarded out;
  procs_.NumberToText(10.5, out.out());
  EXPECT_EQ(out.text(), "10.5");
  procs_.NumberToText(12.0, out.out());
  EXPECT_EQ(out.text(), "12");
  procs_.NumberToText(-0.125, out.out());
  EXPECT_EQ(out.text(), "-0.125");

  UseSeparator(',');
  procs_.NumberToText(10.5, out.out());
  EXPECT_EQ(out.text(), "10,5");
  procs_.FixedToLengthPrefixedText(lm::DoubleToFixed(2.5), out.out(), 100);
  EXPECT_EQ(out.text(), "2,50");
  procs_.FormatMeasure(-1.25, 2, lm::kMeasureCentimeters, out.out(), 0);
  EXPECT_EQ(out.text(), "-1,25 cm");
  EXPECT_DOUBLE_EQ(procs_.StringToDouble("3,75"), 3.75);
  // With a comma separator the full stop ends the number.
  EXPECT_DOUBLE_EQ(procs_.StringToDouble("3.75"), 3.0);
  EXPECT_DOUBLE_EQ(procs_.TextToNumber(StringsLengthPrefixed("-0,5").data()), -0.5);
}

TEST_F(StringsTest, ReadingNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12", 12},
               {"  10.5pt", 10.5},
               {"-0.25", -0.25},
               {"+3", 3},
               {".5", 0.5},
               {"5.", 5},
               {"1e3", 1000},
               {"2e", 2},
               {"abc", 0},
               {"", 0},
               {"-", 0},
               {".", 0},
               {"1e999", 1.7976931348623157e308}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(procs_.StringToDouble(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(procs_.TextToNumber(StringsLengthPrefixed(c.text).data()), c.value) << c.text;
  }
  EXPECT_EQ(procs_.StringToDouble(nullptr), 0.0);
  EXPECT_EQ(procs_.TextToNumber(nullptr), 0.0);
  EXPECT_EQ(procs_.PascalStringToNum(nullptr), 0);
}

TEST_F(StringsTest, MeasuresCarryTheirUnit) {
  const struct {
    double value;
    int16_t decimals;
    int16_t unit;
    const char* text;
  } cases[] = {
      {2.5, 2, lm::kMeasureInches, "2.50 in"},
      {72, 0, lm::kMeasurePoints, "72 pt"},
      {1.23456, 4, lm::kMeasurePicas, "1.2346 pc"},
      {3.14159, 3, lm::kMeasureNone, "3.142"},
      {5, 1, 42, "5.0"},  // an unknown unit writes the bare number
      {-0.001, 2, lm::kMeasureCentimeters, "0.00 cm"},
  };
  for (const auto& c : cases) {
    Guarded out;
    procs_.FormatMeasure(c.value, c.decimals, c.unit, out.out(), 0);
    EXPECT_EQ(out.text(), c.text);
  }
}

TEST_F(StringsTest, OverlongNumbersStayInTheCallersBuffer) {
  Guarded out;
  procs_.FormatMeasure(1e300, 4, lm::kMeasureInches, out.out(), 0);
  EXPECT_EQ(out.bytes[0], 255);
  EXPECT_TRUE(out.guardIntact());
  procs_.NumberToText(-1e300, out.out());
  EXPECT_EQ(out.bytes[0], 255);
  EXPECT_EQ(out.bytes[1], '-');
  EXPECT_TRUE(out.guardIntact());
}

TEST_F(StringsTest, HostTableAnswersThroughTheAppInstance) {
  EXPECT_EQ(host_.globals().appInstance, &lm::host::kHostResources);
  char text[256];
  const struct {
    uint32_t id;
    const char* text;
  } cases[] = {{10004, "OK"}, {10003, "Cancel"}, {18008, "Yes"}, {11104, "Layer "}, {14138, "byte"}};
  for (const auto& c : cases) {
    ASSERT_GT(platform::LoadStringA(host_.globals().appInstance, c.id, text, sizeof text), 0) << c.id;
    EXPECT_STREQ(text, c.text);
  }
  // Every channel name is followed by a shorter form.
  for (uint32_t id = 14115; id <= 14127; id += 2) {
    char shortName[256];
    ASSERT_GT(platform::LoadStringA(host_.globals().appInstance, id, text, sizeof text), 0);
    ASSERT_GT(platform::LoadStringA(host_.globals().appInstance, id + 1, shortName, sizeof shortName), 0);
    EXPECT_LT(std::strlen(shortName), std::strlen(text)) << id;
  }
  // One text per id: a second entry would never be seen.
  std::set<uint32_t> ids;
  for (const lm::StringResource& s : lm::host::kHostResources.strings) EXPECT_TRUE(ids.insert(s.id).second) << s.id;
}

}  // namespace
