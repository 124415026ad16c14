// The formats offered, the preference block, the option block and the options
// dialog of the Illustrator format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_ids.h"
#include "export_test_support.h"
#include "host/files.h"
#include "host/ui.h"
#include "options.h"
#include "options_dialog.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"

namespace lm::exporter::testing {
namespace {

struct FormatRowSeen {
  const char* extension;
  const char* name;
  const char* pattern;
  uint32_t id;
};
const FormatRowSeen kDrw{"DRW", "Micrografx Draw DRW", "*.DRW", 4};
const FormatRowSeen kAi{"AI", "Adobe Illustrator  AI", "*.AI", 1};
const FormatRowSeen kWpg{"WPG", "Word Perfect Graphics WPG", "*.WPG", 15};
const FormatRowSeen kHgl{"HGL", "HPGL", "*.HGL", 8};
const FormatRowSeen kIgs{"IGS", "IGES IGS", "*.IGS", 16};

// The module offers the formats whose filter the kit folder holds: every
// one of a kit with all its files, the two with a writer of an installation.
TEST(FormatsTest, StartingTheModuleRegistersTheInstalledFormatsAndItsPreferenceBlock) {
  const struct {
    const char* kit;
    std::vector<std::string> files;
    std::vector<FormatRowSeen> rows;
  } cases[] = {
      {"every file", filterkit::KitFileNames(), {kDrw, kAi, kWpg, kHgl, kIgs}},
      {"an installation", filterkit::InstalledKitFileNames(), {kAi, kHgl}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kit);
    lm::testing::TempFolder folder;
    filterkit::RegisterKit();
    std::filesystem::create_directory(folder.path() / filterkit::kKitFolderName);
    ASSERT_TRUE(filterkit::InstallKitFiles((folder.path() / filterkit::kKitFolderName).string(), c.files));
    lm::testing::ModuleHost modules;
    modules.host().files().SetFolders({folder.path().string(), folder.path().string(), ""});
    modules.Start({"Export"});
    const auto& types = modules.host().files().Types(kFileTypeExport);
    ASSERT_EQ(types.size(), c.rows.size());
    for (size_t i = 0; i < types.size(); ++i) {
      const FileTypeRecord& record = types[i].record;
      EXPECT_STREQ(record.extension, c.rows[i].extension);
      EXPECT_STREQ(record.name, c.rows[i].name);
      EXPECT_STREQ(record.pattern, c.rows[i].pattern);
      EXPECT_EQ(record.formatId, c.rows[i].id);
      EXPECT_EQ(record.owner, FourCC("MYEX"));
      EXPECT_EQ(record.flags, 0x4C80u);
      EXPECT_EQ(record.count, 2);
      EXPECT_EQ(record.hasOptionText, 0) << "the framework clears the option text";
    }
  }
  lm::testing::ModuleHost modules;
  modules.Start({"Export"});
  HostProcs& procs = modules.host().procs();
  const PrefBlock block = procs.FindPrefBlock(FourCC("exrk"), 0, 8);
  ASSERT_NE(block, 0);
  const auto* data = static_cast<const uint8_t*>(procs.GetPrefBlockData(block));
  EXPECT_EQ(LoadLE32(data), 0x700u);
  EXPECT_EQ(data[4], 0);
}

TEST(OptionBlockTest, TheBlockCarriesTheOptionsThereAndBack) {
  InsoExportOptions options;
  options.preview = 2;
  options.ignoreTransparency = 1;
  options.version = 6;
  options.resolution = 3;
  uint8_t block[kOptionBlockSize] = {};
  BlockFromOptions(options, block);
  const uint8_t expected[kOptionBlockSize] = {2, 0, 1, 0, 6, 0, 0x2C, 0x01};
  EXPECT_EQ(std::string(block, block + 8), std::string(expected, expected + 8));
  InsoExportOptions back;
  OptionsFromBlock(block, back);
  EXPECT_EQ(back.preview, 2);
  EXPECT_EQ(back.ignoreTransparency, 1);
  EXPECT_EQ(back.basicStrokeOnly, 0);
  EXPECT_EQ(back.version, 6);
  EXPECT_EQ(back.resolution, 3);
  block[3] = 0xFF;
  OptionsFromBlock(block, back);
  EXPECT_EQ(back.basicStrokeOnly, -1) << "the flags are sign-extended";
}

using OptionsDialogTest = EngineTest;

TEST_F(OptionsDialogTest, TheDialogOpensAtTheOptionsInForceAndReadsTheChoicesBack) {
  InsoExportOptions options;
  options.resolution = 3;
  options.preview = 2;
  options.version = 6;
  options.ignoreTransparency = 1;
  host().ui().script().SetValue(kItemResolution, 4).PressItem(kItemVersion7).PressItem(1);
  EXPECT_NE(RunOptionsDialog(&options), 0);
  const host::ShownDialog& shown = host().ui().shownDialogs().back();
  EXPECT_EQ(shown.title, "AI Export Options");
  EXPECT_EQ(shown.OpenedItem(kItemResolution)->value, 3) << "300 dpi";
  EXPECT_EQ(shown.OpenedItem(kItemPreview)->value, 2) << "TIFF";
  EXPECT_EQ(shown.OpenedItem(kItemVersion6)->value, 1);
  EXPECT_EQ(shown.OpenedItem(kItemVersion8)->value, 0);
  EXPECT_EQ(shown.OpenedItem(kItemIgnoreTransparency)->value, 1);
  EXPECT_FALSE(shown.OpenedItem(kItemIgnoreTransparency)->enabled) << "the check boxes stay disabled";
  EXPECT_FALSE(shown.OpenedItem(kItemBasicStrokeOnly)->enabled);
  EXPECT_EQ(options.resolution, 4);
  EXPECT_EQ(options.version, 7);
  EXPECT_EQ(options.preview, 2);
  EXPECT_EQ(options.ignoreTransparency, 1);

  InsoExportOptions kept;
  host().ui().script().PressItem(2);
  EXPECT_EQ(RunOptionsDialog(&kept), 0) << "cancelled";
  EXPECT_EQ(kept.version, 8);
}

}  // namespace
}  // namespace lm::exporter::testing
