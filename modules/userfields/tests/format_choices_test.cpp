// The named format choices: the Format cell and the sample of each kind of
// format, which typed formats are taken, the dialog's memory of the last
// format per type, and how a new Variable List entry joins its entries.
#include <gtest/gtest.h>

#include <string>

#include "../format_choices.h"
#include "../property_edits.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::userfields;

class FormatChoicesTest : public ::testing::Test {
 protected:
  FormatChoicesTest() {
    host_.Start({"userfields"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
  }
  ~FormatChoicesTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::testing::ModuleHost host_;
};

TEST_F(FormatChoicesTest, SamplesFollowTheTypeAndFormat) {
  struct Case {
    uint32_t type;
    const char* format;
    const char* value;
    const char* unit;  // null: none given
    const char* sample;
  };
  const Case cases[] = {
      {1, "###-??", "", nullptr, "012-ab"},
      {1, "XX-###", "", nullptr, "AB-012"},
      {1, "", "anything", nullptr, ""},
      {1, "###########", "", nullptr, "01234567890"},
      {2, "##*", "", nullptr, "100"},
      {2, "##* ??*", "", nullptr, "100 sq ft"},
      {2, "##* ??*", "", "", "100 sq ft"},
      {2, "#*.##* ??*", "", "m", "100.15 m"},
      {2, "##* ##*/##*", "", nullptr, "100 3/15"},
      {2, "#.#", "", nullptr, ""},
      {6, "$ ##*", "", "EUR", "EUR 100.00"},
      {6, "##* $", "", nullptr, "100.00 USD"},
      {6, "$##*", "", nullptr, ""},
      {7, "yy/?m/?d", "", nullptr, "99/3/29"},
      {7, "dd/mm/yyyy", "", nullptr, "29/03/1999"},
      {7, "d/m/y", "", nullptr, ""},
      {3, "Red;Green", "Green", nullptr, "Green"},
      {3, "Red;Green", "Blue", nullptr, "Red"},
      {4, ";;Red;", "Blue", nullptr, "Red"},
      {5, ";", "Yes", nullptr, ""},
  };
  for (const Case& c : cases) {
    const std::string unit = c.unit != nullptr ? c.unit : "";
    EXPECT_EQ(BuildSampleText(c.value, c.format, c.type, c.unit != nullptr ? &unit : nullptr), c.sample)
        << c.type << " " << c.format;
  }
}

TEST_F(FormatChoicesTest, FormatCellNamesOnlyTheKnownMasks) {
  EXPECT_EQ(FormatDisplay(2, "#*.##*"), "Decimal");
  EXPECT_EQ(FormatDisplay(2, "##* ##*/##* ??*"), "Fraction w/ units");
  EXPECT_EQ(FormatDisplay(2, "#.#"), "");
  EXPECT_EQ(FormatDisplay(6, "##* $"), "Monetary Sign Follows");
  EXPECT_EQ(FormatDisplay(6, "$ ##* "), "");
  EXPECT_EQ(FormatDisplay(7, "?d/?m/yy"), "29/3/99");
  EXPECT_EQ(FormatDisplay(7, "mm-dd-yyyy"), "");
  EXPECT_EQ(FormatDisplay(3, "Red;Green"), "Red;Green");
  EXPECT_EQ(FormatDisplay(1, "XX-##"), "XX-##");

  // Every named choice's mask reads back as the same command.
  for (int32_t command = 1; command <= 6; ++command) {
    std::string mask, name, shown;
    ASSERT_EQ(NumberFormatMask(command, &mask), 0);
    ASSERT_EQ(NumberFormatName(command, &name), 0);
    EXPECT_EQ(FormatDisplay(2, mask), name);
    ASSERT_EQ(DateFormatMask(command, &mask), 0);
    ASSERT_EQ(DateFormatName(command, &name), 0);
    EXPECT_EQ(FormatDisplay(7, mask), name);
  }
  std::string untouched = "kept";
  EXPECT_EQ(NumberFormatName(0, &untouched), -1);
  EXPECT_EQ(DateFormatMask(7, &untouched), -1);
  TypeName(8, &untouched);
  ColumnTitle(0, &untouched);
  EXPECT_EQ(untouched, "kept");
  TypeName(4, &untouched);
  EXPECT_EQ(untouched, "Variable List");
}

TEST_F(FormatChoicesTest, AcceptableFormatsByType) {
  struct Case {
    const char* format;
    uint32_t type;
    bool acceptable;
  };
  const Case cases[] = {
      {"", 1, true},
      {"", 2, true},
      {"", 7, true},
      {"", 3, false},
      {"A", 4, true},
      {"Yes", 5, false},
      {"Yes;No;Maybe", 5, false},
      {"Yes;;No", 5, true},
      {"Yes;No", 8, false},
      {"Yes;No", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFormatAcceptable(c.format, c.type), c.acceptable) << c.format;
}

TEST_F(FormatChoicesTest, MemoryStartsWithTheDefaultsAndSharesTheListEntry) {
  FormatMemory memory;
  std::string format;
  const std::pair<uint32_t, const char*> defaults[] = {
      {1, ""},       {2, "##*"},   {3, "Entry 1;Entry 2"}, {4, "Entry 1;Entry 2"},
      {5, "Yes;No"}, {6, "$ ##*"}, {7, "mm/dd/yyyy"}};
  for (const auto& [type, text] : defaults) {
    ASSERT_EQ(memory.Lookup(type, &format), 0);
    EXPECT_EQ(format, text);
  }
  EXPECT_EQ(memory.Store(4, "Small;Large"), 0);
  ASSERT_EQ(memory.Lookup(3, &format), 0);
  EXPECT_EQ(format, "Small;Large");
  EXPECT_EQ(memory.Store(8, "x"), -1);
  EXPECT_EQ(memory.Lookup(0, &format), -1);
}

TEST_F(FormatChoicesTest, AppendingAnEntryIsATextSearch) {
  EXPECT_EQ(AppendListEntry("Entry 1;Entry 2", "Entry"), "Entry 1;Entry 2");
  EXPECT_EQ(AppendListEntry("Entry 1;Entry 2", "Red"), "Entry 1;Entry 2;Red");
  EXPECT_EQ(AppendListEntry("Red;", "Blue"), "Red;Blue");
  EXPECT_EQ(ListEntries(";Red;;Green ;"), (std::vector<std::string>{"Red", "Green "}));
}

}  // namespace
