// Values checked against their property's type and format: the texts a
// refusal sets, and the normalised entries.
#include <gtest/gtest.h>

#include <string>

#include "../value_formats.h"
#include "host_testing/module_host.h"
#include "sdk/host_services.h"
#include "sdk/services/property_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::userfields;

class ValueFormatsTest : public ::testing::Test {
 protected:
  ValueFormatsTest() {
    host_.Start({"userfields"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
  }
  ~ValueFormatsTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::testing::ModuleHost host_;
};

struct Case {
  uint32_t type;
  const char* format;
  const char* unit;  // the default unit or sign
  const char* entry;
  const char* result;  // the normalised entry, or the error text
};

constexpr uint32_t kString = 1, kNumber = 2, kBoolean = 5, kCurrency = 6, kDate = 7;

TEST_F(ValueFormatsTest, EntriesAreNormalisedOrRefusedWithTheirText) {
  const Case cases[] = {
      {kString, "###-XX", "", "123-ab", "123-ab"},
      {kString, "###-XX", "", "123ab", "123-ab"},
      {kString, "###-XX", "", "12-ab", "#ERROR: Number expected"},
      {kString, "###-XX", "", "123-a1", "#ERROR: Letter expected"},
      {kString, "###-XX", "", "123-abc", "#ERROR: String has too many characters"},
      {kString, "(###) ###-####", "", "5551234567", "(555) 123-4567"},
      {kString, "", "", "anything at all", "anything at all"},
      {kNumber, "##* ??*", "pt", "100", "100"},
      {kNumber, "##* ??*", "", "100", "#ERROR: Unit is missing"},
      {kNumber, "##*", "", "100 sq ft", "#ERROR: Unit need not be entered in this format"},
      {kNumber, "##*", "", "1.5", "#ERROR: Whole number expected"},
      {kNumber, "##*", "", "1,000,000", "#ERROR: Whole number expected"},
      {kNumber, "##*", "", "5.", "5."},
      {kNumber, "##*", "", "1,000", "1,000"},
      {kNumber, "#*.##* ??*", "", "100.15 sq ft", "100.15 sq ft"},
      {kNumber, "##* ##*/##*", "", "100", "#ERROR: Fractional number expected"},
      {kNumber, "#*.##*", "", "3/15", "#ERROR: Decimal number expected"},
      {kCurrency, "$ ##*", "", "100 $", "#ERROR: Currency sign should be first"},
      {kCurrency, "##* $", "", "$ 100", "#ERROR: Currency sign should follow"},
      {kCurrency, "$ ##*", "$", "100", "100"},
      {kCurrency, "$ ##*", "", "100", "#ERROR: Monetary sign is missing"},
      {kCurrency, "$ ##*", "", "$ 100 $", "#ERROR: Invalid number"},
      {kDate, "mm/dd/yyyy", "", "3/29/1999", "03/29/1999"},
      {kDate, "mm/dd/yyyy", "", "03291999", "03/29/1999"},
      {kDate, "mm/dd/yyyy", "", "03/29/99", "#ERROR: Not enough characters for the year"},
      {kDate, "mm/dd/yyyy", "", "13/01/1999", "#ERROR: Month cannot be larger then 12"},
      {kDate, "mm/dd/yyyy", "", "03/32/1999", "#ERROR: Day cannot be larger then 31"},
      {kDate, "mm/dd/yyyy", "", "0/03/1999", "#ERROR: Not enough characters for the month"},
      {kDate, "mm/dd/yyyy", "", "03/29/19999", "#ERROR: Undefined error while reading the year"},
      {kDate, "mm/dd/yyyy", "", "02/31/1999", "02/31/1999"},
      {kDate, "?m/?d/yy", "", "03/29/1999", "#ERROR: Zero ('0') cannot be the month's first character"},
      {kDate, "?m/?d/yy", "", "3/29/1999", "#ERROR: Undefined error while reading the year"},
      {kDate, "?m/?d/yy", "", "1399", "1/3/99"},
      {kDate, "yyyy/mm/dd", "", "0999/03/29", "#ERROR: Zero ('0') cannot be the years' first character"},
      {kDate, "yyyy/mm/dd", "", "1999/03/29x", "#ERROR: Undefined error while reading the day"},
      {kDate, "dd/mm/yyyy", "", "29/x3/1999", "#ERROR: Month must contain numbers only"},
      {kDate, "dd/mm/yyyy", "", "/03/1999", "#ERROR: Day is missing in the date"},
      {kBoolean, "Yes;No", "", "Maybe", "Maybe"},
  };
  for (const Case& c : cases) {
    PropertyRecord record;
    record.Init(c.type, "P", "", lm::FourCC("CsPr"));
    record.fields.format = c.format;
    record.fields.unit = c.unit;
    std::string text = c.entry;
    lm::Services().properties->SetValueError(0);
    const bool valid = ValidateText(record, text, nullptr);
    const uint32_t error = lm::Services().properties->GetValueError();
    const std::string got = valid ? text : lm::ToolString().FromResource(int32_t(error)).Text();
    EXPECT_EQ(got, c.result) << c.format << " \"" << c.entry << "\"";
    EXPECT_EQ(valid, error == 0) << c.format << " \"" << c.entry << "\"";
  }
}

TEST_F(ValueFormatsTest, EmptyValuesAreValidForEveryTypeAndLongEntriesStayInBounds) {
  const char* formats[] = {"###", "##*", "##*", "##*", "Yes;No", "$ ##*", "mm/dd/yyyy"};
  for (uint32_t type = 1; type <= 7; ++type) {
    PropertyRecord record;
    record.Init(type, "P", "", lm::FourCC("CsPr"));
    record.fields.format = formats[type - 1];
    std::string empty;
    EXPECT_TRUE(ValidateText(record, empty, nullptr)) << type;
    // A 255-byte entry of every kind of character is checked within its text.
    std::string longest;
    for (int i = 0; i < 255; ++i) longest += char(1 + (i * 37) % 254);
    std::string kept = longest;
    // A refusal leaves the entry as typed.
    if (!ValidateText(record, kept, nullptr)) {
      EXPECT_EQ(kept, longest) << type;
    }
  }
  EXPECT_EQ(ParseNumber("100 3/15 sq ft", nullptr), 0);
  std::string unit;
  EXPECT_EQ(ParseNumber("100 3/15 sq", &unit), 6);
  EXPECT_EQ(unit, "sq");
}

TEST_F(ValueFormatsTest, SampleTokensAreClassified) {
  struct Token {
    const char* text;
    bool allowHash;
    int32_t kind;
    uint32_t separator;
  } tokens[] = {
      {"100", false, 1, 99}, {"1.5", false, 2, 1},    {"1,5", false, 2, 1},  {"3/16", false, 3, 1},
      {"sq", false, 4, 99},  {"1-2", false, 4, 99},   {"-12", false, 1, 99}, {"1.2.3", false, 0, 99},
      {"3/", false, 0, 99},  {"1/2/3", false, 0, 99}, {"a b", false, 0, 99}, {"##.#", true, 2, 2},
      {"--1", false, 0, 99}, {"x\x01", false, 0, 99},
  };
  for (const Token& t : tokens) {
    uint32_t separator = 99;
    EXPECT_EQ(ClassifyToken(t.text, t.allowHash, &separator), t.kind) << t.text;
    if (t.kind == 2 || t.kind == 3) {
      EXPECT_EQ(separator, t.separator) << t.text;
    }
  }
}

}  // namespace
