// Start-up: the import file types the module registers with the host from
// the kit folder, and what the user is told about filters that are missing
// or not the kit's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/files.h"
#include "import_test_support.h"
#include "platform/library.h"
#include "sdk/fourcc.h"
#include "sdk/import_messages.h"

namespace {

using lm::import::testing::ProgramFolder;
using lm::testing::ModuleHost;

struct Registered {
  uint32_t number;
  std::string name;
  std::string pattern;
  std::string code;
  uint32_t flags;
  int32_t hostKind;
  bool operator==(const Registered&) const = default;
};
void PrintTo(const Registered& r, std::ostream* out) {
  *out << r.number << " " << r.name << " " << r.pattern << " " << r.code << " " << r.flags << " " << r.hostKind;
}

// Rows 29 to 60, as the host gets them from a kit folder that holds all
// (but the formats no filter decodes: FlashPix, Photo CD, Sun Raster).
const std::vector<Registered> kAllTypes = {
    {29, "Adobe Illustrator (*.AI)", "*.AI", "AI", 12, 1},
    {30, "CorelDRAW (*.CDR)", "*.CDR", "CDR", 12, 1},
    {31, "CorelDRAW Template (*.CDT)", "*.CDT", "CDT", 12, 1},
    {32, "Clear Text CGM (*.CTM)", "*.CTM", "CTM", 8, 1},
    {33, "Harvard Graphics Chart (*.CH3)", "*.CH3", "CH3", 8, 1},
    {34, "Corel Exchange (*.CMX)", "*.CMX", "CMX", 12, 1},
    {35, "Micrografx Draw (*.DRW)", "*.DRW", "DRW", 8, 1},
    {36, "Micrografx Draw (*.DSF)", "*.DSF", "DSF", 8, 1},
    {37, "AutoCAD (*.DWG)", "*.DWG", "DWG", 8, 1},
    {38, "WHIP! Internet Drawing (*.DWF)", "*.DWF", "DWF", 8, 1},
    {39, "AutoCAD (*.DXF)", "*.DXF", "DXF", 8, 1},
    {40, "Frame Vector Metafile (*.FMV)", "*.FMV", "FMV", 8, 1},
    {42, "HP Graphics Gallery (*.GAL)", "*.GAL", "GAL", 8, 1},
    {43, "IBM Graphics (*.GDF)", "*.GDF", "GDF", 8, 1},
    {44, "Digital Research (*.GEM)", "*.GEM", "GEM", 8, 1},
    {45, "HPGL (*.HGL;*.HPGL)", "*.HGL;*.HPGL", "HGL", 8, 1},
    {46, "IGES (*.IGS)", "*.IGS", "IGS", 8, 1},
    {47, "OS/2 PM Metafile (*.MET)", "*.MET", "MET", 8, 1},
    {49, "Acrobat (*.PDF)", "*.PDF", "PDF", 12, 1},
    {50, "PowerPoint (*.PPT)", "*.PPT", "PPT", 8, 3},
    {51, "Lotus Freelance (*.PRE)", "*.PRE", "PRE", 8, 1},
    {52, "Harvard Graphics (*.PRS)", "*.PRS", "PRS", 8, 1},
    {53, "PostScript (*.PS)", "*.PS", "PS", 8, 1},
    {55, "Autoshade (*.RND)", "*.RND", "RND", 8, 1},
    {56, "Harvard Graphics Show (*.SH3)", "*.SH3", "SH3", 8, 1},
    {57, "Spatial's ACIS Data (*.SAT)", "*.SAT", "SAT", 8, 1},
    {58, "Harvard Graphics Symbol (*.SY3)", "*.SY3", "SY3", 8, 1},
    {59, "WMF", "*.WMF", "WMF", 8, 1},
    {60, "WordPerfect Graphic (*.WPG)", "*.WPG", "WPG", 8, 1},
};

class ImportRegistrationTest : public ::testing::Test {
 protected:
  std::vector<Registered> Start(const ProgramFolder& folder) {
    folder.UseFor(host.host());
    host.Start({"Import"});
    std::vector<Registered> types;
    for (const auto& type : host.host().files().Types(lm::kFileTypeImport)) {
      const lm::FileTypeRecord& r = type.record;
      EXPECT_EQ(r.owner, lm::FourCC("ioft"));
      EXPECT_EQ(r.version, 1);
      EXPECT_EQ(r.text[0], '\0');
      // Every row reads through the kit: a module of the same format goes first.
      EXPECT_NE(r.flags & lm::kFileTypeThroughKit, 0u) << r.name;
      types.push_back({r.formatId, r.name, r.pattern, r.extension, r.flags & ~lm::kFileTypeThroughKit, r.count});
    }
    return types;
  }
  std::vector<Registered> Without(std::initializer_list<uint32_t> numbers) {
    std::vector<Registered> rows;
    for (const Registered& row : kAllTypes)
      if (std::find(numbers.begin(), numbers.end(), row.number) == numbers.end()) rows.push_back(row);
    return rows;
  }
  const std::vector<lm::host::ShownAlert>& alerts() { return host.host().alerts().shown(); }

  ModuleHost host;
};

TEST_F(ImportRegistrationTest, AKitWithEveryFilterGivesTheVisibleRowsInOrder) {
  ProgramFolder folder;
  EXPECT_EQ(Start(folder), kAllTypes);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ImportRegistrationTest, ADoubleByteHostGetsNoPowerPointType) {
  ProgramFolder folder;
  host.host().globals().doubleByteText = 1;
  EXPECT_EQ(Start(folder), Without({50}));
}

TEST_F(ImportRegistrationTest, MissingFiltersAreToldUntilTheUserSaysNotAgain) {
  ProgramFolder folder;
  folder.Remove("IMDRW2.FLT");
  folder.Remove("IMWPG2.FLT");
  host.host().alerts().AnswerDontShow({true});
  EXPECT_EQ(Start(folder), Without({35, 60}));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].message,
            "Lumaro can't locate the required file IMDRW2.FLT. The Micrografx Draw (*.DRW) file format will not be "
            "available.");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Ok", "", ""}));
  EXPECT_EQ(alerts()[0].form, lm::host::AlertForm::kButton);
}

TEST_F(ImportRegistrationTest, FilterFilesThatAreNotTheKitsCountAsMissing) {
  ProgramFolder folder;
  // A truncated copy and a file of another library under a filter's name.
  const std::string stamp = platform::FakeLibraryStamp("IMCGM2.FLT");
  ASSERT_TRUE(lm::testing::WriteFile(folder.kit() / "IMCGM2.FLT", stamp.substr(0, stamp.size() / 2)));
  ASSERT_TRUE(platform::WriteFakeLibraryFile((folder.kit() / "IMGEM2.FLT").string(), "IMGAL2.FLT"));
  EXPECT_EQ(Start(folder), Without({32, 44}));
  ASSERT_EQ(alerts().size(), 2u) << "the box was left unticked";
  EXPECT_NE(alerts()[0].message.find("IMCGM2.FLT"), std::string::npos);
  EXPECT_NE(alerts()[1].message.find("IMGEM2.FLT"), std::string::npos);
}

}  // namespace
