// The type detector bound as a caller binds it: by path from the kit folder,
// IMSGetFileTypeInstalled with the caller's 46-row table.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_harness.h"

namespace filterkit::testing {
namespace {

int32_t DetectInstalled(const KitFolder& kit, const std::string& file, const std::vector<uint8_t>& table) {
  Library detector(kit.KitPath(kTypeDetectorFile));
  if (!detector.loaded()) return -1;
  const auto detect = detector.Get<GetFileTypeInstalledProc>(kGetFileTypeInstalledEntry);
  return detect(0, file.c_str(), table.data(), int32_t(table.size()), 0, 0) & 0xFFFF;
}

TEST(DetectTest, FilesAreTypedByTheirSignatureElseByTheirExtension) {
  KitFolder kit;
  const std::vector<uint8_t> table = CallerTypeTable();
  struct Case {
    const char* name;
    std::string bytes;
    int32_t row;  // of the caller's table
  };
  const Case cases[] = {
      {"picture.tif", std::string("II*\0 rest", 9), 10},
      {"picture.dat", std::string("MM\0*", 4), 10},  // a signature needs no extension
      {"drawing.TIF", "%PDF-1.4 ...", 32},           // nor does it heed a wrong one
      {"art.ai", "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator", 35},
      {"plan.DXF", "  0\nSECTION\n  2\nHEADER", 21},
      {"graph.cgm", "\n  begmf 'x';", 16},
      {"corel.cdr", std::string("RIFF\x10\0\0\0CDR9", 12), 14},
      {"corel.cdt", "no signature", 14},  // the template shares the drawing's type
      {"chart.sy3", "no signature", 26},  // the first of the two rows of its type
      {"drawing.drw", "no signature", 17},
      {"picture.jpeg", "\xFF\xD8\xFF\xE0", 4},
      {"unknown.xyz", "nothing known", kNoFileType},
      {"noextension", "nothing known", kNoFileType},
      {"empty.tif", "", kNoFileType},  // an empty file is no type
  };
  for (const Case& c : cases)
    EXPECT_EQ(DetectInstalled(kit, kit.Write(c.name, std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())), table),
              c.row)
        << c.name;
  EXPECT_EQ(DetectInstalled(kit, kit.File("missing.tif"), table), kNoFileType);
}

TEST(DetectTest, AScriptIsTypedByTheFilterItNames) {
  KitFolder kit;
  const std::vector<uint8_t> table = CallerTypeTable();
  EXPECT_EQ(DetectInstalled(kit, kit.WriteScript("fixture.bin", "filter imdrw2.flt\nquery\n"), table), 17);
  EXPECT_EQ(DetectInstalled(kit, kit.WriteScript("fixture.wpg", "filter IMDRW2.FLT\n"), table), 17);
  // No filter, or one the detector never answers: the extension decides.
  EXPECT_EQ(DetectInstalled(kit, kit.WriteScript("fixture.wpg", "query\n"), table), 39);
  EXPECT_EQ(DetectInstalled(kit, kit.WriteScript("fixture.eps", "filter impsi2.flt\n"), table), 35);
}

TEST(DetectTest, OnlyInstalledFiltersAnswerAndAnyTableIsRead) {
  KitFolder kit;
  const std::string drawing = kit.WriteScript("drawing.drw", "query\n");
  std::vector<uint8_t> table = CallerTypeTable();
  kit.Remove("IMDRW2.FLT");
  EXPECT_EQ(DetectInstalled(kit, drawing, table), kNoFileType);
  Library detector(kit.KitPath(kTypeDetectorFile));
  const auto any = detector.Get<GetFileTypeProc>(kGetFileTypeEntry);
  EXPECT_EQ(any(0, drawing.c_str(), table.data(), int32_t(table.size())), 17) << "IMSGetFileType does not ask";

  // Rows are walked by their own size; the answer is a row index.
  std::vector<uint8_t> small(3 * 40);
  for (int i = 0; i < 3; ++i) {
    uint8_t* row = small.data() + 40 * i;
    lm::StoreLE16(row, 40);
    row[3] = uint8_t(i == 2 ? 0x6B : 0x61 + i);
    std::memcpy(row + 4, "ibtif2.flt", 10);
  }
  const std::string tiff = kit.Write("x.tif", {'I', 'I', '*', 0});
  EXPECT_EQ(DetectInstalled(kit, tiff, small), 2);
  lm::StoreLE16(small.data() + 40, 200);  // a row that runs past the table
  EXPECT_EQ(DetectInstalled(kit, tiff, small), kNoFileType);
  EXPECT_EQ(any(0, tiff.c_str(), nullptr, 3864), kNoFileType);
}

TEST(DetectTest, KitLibrariesLoadOnlyFromTheKitFolder) {
  KitFolder kit({kTypeDetectorFile, "IMDRW2.FLT"});
  EXPECT_TRUE(Library(kit.KitPath(kTypeDetectorFile)).loaded());
  EXPECT_TRUE(Library(kit.KitPath("imdrw2.flt")).loaded());
  EXPECT_FALSE(Library(kit.KitPath(kDriverFile)).loaded()) << "left out of the folder";
  EXPECT_FALSE(Library(kTypeDetectorFile).loaded()) << "a bare name is never searched for";
  EXPECT_FALSE(Library(kit.root() + "\\" + kTypeDetectorFile).loaded()) << "only the kit folder holds it";
  std::ofstream(kit.kit() + "/IMDRW2.FLT", std::ios::trunc) << "MZ foreign library";
  EXPECT_FALSE(Library(kit.KitPath("IMDRW2.FLT")).loaded());
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_BAD_EXE_FORMAT);
}

}  // namespace
}  // namespace filterkit::testing
