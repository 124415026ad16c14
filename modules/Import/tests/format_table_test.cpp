// The format table and the kit's type detection: look-ups by code, the kit
// type table's bytes, and the format the detector finds for a file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filterkit/type_table.h"
#include "format_registration.h"
#include "format_table.h"
#include "gdsf_script.h"
#include "import_errors.h"
#include "import_test_support.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm::import;

TEST(ImportFormatTable, CodesFindTheirFirstRow) {
  EXPECT_EQ(GetFormatCount(), 60);
  const struct {
    const char* code;
    int32_t index;
  } cases[] = {{"SHW", 10}, {"PIC", 6}, {"EPS", 0}, {"TIF", 27}, {"eps", -1}, {"WPG", 59}, {"", -1}, {"EPSF", -1}};
  for (const auto& c : cases) EXPECT_EQ(FindFormatByCode(c.code), c.index) << c.code;
  EXPECT_EQ(FormatCodeValue(GetFormatEntry(27)), 0x464954u);
  EXPECT_EQ(GetFormatEntry(49).hostKind, 3u);
  EXPECT_STREQ(GetFormatEntry(44).filterFile, "IMHGL2.FLT");
  for (int32_t i = 0; i < 60; ++i) EXPECT_EQ(GetFormatEntry(i).hidden != 0, i < 28) << i;
}

TEST(ImportFormatTable, TheKitTypeTableIsTheDetectorsLayout) {
  const auto table = KitTypeTable();
  ASSERT_EQ(table.size(), 3864u);
  EXPECT_EQ(lm::LoadLE16(table.data()), 84);
  EXPECT_EQ(table[2], 0);
  EXPECT_EQ(table[3], 0x61);
  EXPECT_STREQ(reinterpret_cast<const char*>(table.data() + 4), "ibbmp2.flt");
  const uint8_t* last = table.data() + 45 * 84;
  EXPECT_EQ(last[3], 0x6A);
  EXPECT_STREQ(reinterpret_cast<const char*>(last + 4), "ibtga2.flt");
  EXPECT_EQ(table[26 * 84 + 3], table[27 * 84 + 3]) << "rows 26 and 27 name the same filter";
}

class ImportDetectionTest : public lm::import::testing::EngineTest {
 protected:
  int32_t Detect(const std::string& path, std::string* filter = nullptr) {
    char name[80] = "unchanged";
    const int32_t row = FindFormatByType(path.c_str(), name, sizeof name);
    if (filter != nullptr) *filter = name;
    return row;
  }
  std::string Script(const std::string& name, const char* filter) {
    const auto bytes = filterkit::testing::CompileScript(std::string("filter ") + filter + "\nquery\n");
    return program.Write(name, std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(ImportDetectionTest, TheDetectorsAnswerMapsToTheFirstRowOfItsFilter) {
  std::string filter;
  // A CorelDRAW file, even one named as a template, is row 30, never 31.
  const std::string corel = program.Write("plan.cdt", std::string("RIFF\x10\0\0\0CDR6vrsn", 16));
  EXPECT_EQ(Detect(corel, &filter), 29);
  EXPECT_EQ(filter, "imcdr2.flt");
  EXPECT_EQ(Detect(Script("drawing.bin", "imdrw2.flt"), &filter), 34);
  EXPECT_EQ(filter, "imdrw2.flt");
  // The detector's PostScript filter is the Illustrator row's; the
  // PostScript row is reached by its number only.
  EXPECT_EQ(Detect(program.Write("page.ps", "%!PS-Adobe-3.0\n%%EOF\n")), 28);
  // A Visio drawing: a kit type no row names.
  EXPECT_EQ(Detect(Script("shapes.bin", "imvsd2.flt"), &filter), -1);
  EXPECT_EQ(filter, "imvsd2.flt");
  // Not recognised: nothing written.
  EXPECT_EQ(Detect(program.Write("notes.txt", "plain words"), &filter), -1);
  EXPECT_EQ(filter, "unchanged");
  EXPECT_EQ(Detect(program.root().string() + "/absent.drw"), -1);
}

TEST_F(ImportDetectionTest, TheFilterNameIsCutToItsDestination) {
  char small[4] = {'x', 'x', 'x', 'x'};
  const std::string corel = program.Write("plan.cdr", std::string("RIFF\x10\0\0\0CDR6vrsn", 16));
  EXPECT_EQ(FindFormatByType(corel.c_str(), small, sizeof small), 29);
  EXPECT_STREQ(small, "imc");
  EXPECT_EQ(FindFormatByType(corel.c_str(), nullptr, 0), 29);
}

TEST_F(ImportDetectionTest, WithoutTheDetectorOrTheFilterNothingIsFound) {
  const std::string corel = program.Write("plan.cdr", std::string("RIFF\x10\0\0\0CDR6vrsn", 16));
  program.Remove("IMCDR2.FLT");
  EXPECT_EQ(Detect(corel), -1) << "the installed form answers only filters beside it";
  program.Remove(filterkit::kTypeDetectorFile);
  EXPECT_EQ(Detect(Script("drawing.bin", "imdrw2.flt")), -1);
}

TEST_F(ImportDetectionTest, FiltersAndTheDriverCountWhenTheKitFolderHoldsThem) {
  EXPECT_TRUE(IsFilterInstalled(GetFormatEntry(34)));
  EXPECT_FALSE(IsFilterInstalled(GetFormatEntry(6))) << "row 7 names a filter the kit does not have";
  EXPECT_FALSE(IsFilterInstalled(GetFormatEntry(20)));
  EXPECT_NO_THROW(CheckKitDriver(program.KitPath()));
  program.Remove(filterkit::kDriverFile);
  try {
    CheckKitDriver(program.KitPath());
    ADD_FAILURE() << "no error thrown";
  } catch (const CToolErrException& error) {
    EXPECT_EQ(error.GetMessageId(), 701);
    EXPECT_EQ(error.code(), -1);
    EXPECT_STREQ(error.what(),
                 "The file ISGDI32.DLL could not be found. Some external file formats will not be available.");
  }
  EXPECT_STREQ(CToolErrException(-1, 709).what(), "There is not enough memory to open the file.");
}

}  // namespace
