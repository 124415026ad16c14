// The "PDF Options" dialog end to end, the module loaded into the stand-in
// host with the raster module: its enable rules, its answers reaching the
// file (JPEG pictures, colours converted), and Cancel writing nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "exportkit/ex_dialog.h"
#include "exportkit/filter.h"
#include "have_tool.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/host.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_settings.h"
#include "pdf_options_dialog.h"
#include "sdk/services/file_system_service.h"

namespace lm::docpress {
namespace {

namespace fs = std::filesystem;
using lm::testing::RunCommand;

class PdfDialogTest : public ::testing::Test {
 protected:
  PdfDialogTest() {
    modules.Start({"docpress", "rasterport"});
    typeId = host().files().LookUp(lm::kFileTypeExport, "pdf");
  }
  lm::host::Host& host() { return modules.host(); }
  // A picture made by ImageMagick, imported as a user imports it.
  bool LoadPicture() {
    int status = 0;
    const fs::path png = folder.path() / "rgb.png";
    RunCommand("/usr/bin/convert -size 24x16 gradient:red-blue -depth 8 '" + png.string() + "'", &status);
    if (status != 0) return false;
    host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    const lm::host::FileOperationResult placed =
        host().files().ImportFile(png.string(), lm::kFileImportAddToDocument << 16);
    EXPECT_EQ(placed.status, 0) << placed.error;
    return placed.status == 0;
  }
  lm::host::FileOperationResult Export(const fs::path& out) { return host().files().ExportFile(out.string(), typeId); }
  const lm::host::ShownDialog& LastDialog() { return host().ui().shownDialogs().back(); }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  uint32_t typeId = 0;
};

bool Enabled(const std::vector<lm::host::ItemSnapshot>& items, int16_t id) {
  for (const lm::host::ItemSnapshot& item : items)
    if (item.id == id) return item.enabled;
  ADD_FAILURE() << "no item " << id;
  return false;
}

TEST_F(PdfDialogTest, TheThreeRulesEnableWhatTheChoicesUse) {
  if (!HaveTool("pdfimages")) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(typeId, 0u);
  ASSERT_TRUE(LoadPicture());
  host()
      .ui()
      .script()
      .PressItem(kPdfItemHalftone)
      .SetValue(kPdfItemCompression, 2)
      .SetValue(kPdfItemJpegQuality, 1)
      .PressItem(kPdfItemConvertColors)
      .PressItem(exportkit::kItemOk);
  const fs::path out = folder.path() / "chosen.pdf";
  ASSERT_EQ(Export(out).status, 0);
  EXPECT_TRUE(host().ui().script().empty());
  const lm::host::ShownDialog& shown = LastDialog();
  EXPECT_EQ(shown.id, kPdfDialogId);
  EXPECT_EQ(shown.title, "PDF Options");
  struct Case {
    int16_t item;
    bool opened, closed;
  } cases[] = {
      {kPdfItemShape, false, true},
      {kPdfItemLpi, false, true},
      {kPdfItemAngle, false, true},
      {kPdfItemShapeLabel, false, true},
      {kPdfItemLpiLabel, false, true},
      {kPdfItemJpegQuality, false, true},
      {kPdfItemJpegQualityLabel, false, true},
      {kPdfItemColorTarget, false, true},
      {kPdfItemColorMode, true, false},
      {kPdfItemCompression, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Enabled(shown.opened, c.item), c.opened) << c.item;
    EXPECT_EQ(Enabled(shown.closed, c.item), c.closed) << c.item;
  }
  // JPEG at "Best": the RGB picture is written with DCTDecode.
  int status = 0;
  const std::string list = RunCommand("pdfimages -list '" + out.string() + "' | tail -n +3", &status);
  EXPECT_NE(list.find(" jpeg "), std::string::npos) << list;
}

TEST_F(PdfDialogTest, CancelWritesNothingAndShowsNoAlert) {
  ASSERT_TRUE(LoadPicture());
  const fs::path out = folder.path() / "kept.pdf";
  std::ofstream(out) << "older file";
  host().ui().script().SetValue(kPdfItemCompression, 2).PressItem(exportkit::kItemCancel);
  EXPECT_EQ(Export(out).status, exportkit::kRunCancelled);
  EXPECT_TRUE(host().ui().script().empty());
  EXPECT_EQ(lm::testing::ReadText(out), "older file");
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 2u);  // the picture and the older file, nothing beside them
  EXPECT_TRUE(host().alerts().shown().empty());
}

// "Save these settings as default" makes the next dialog start from them;
// the settings last used stay with their document, and a new document
// starts from the saved default again.
TEST_F(PdfDialogTest, SavedSettingsAreWhereTheNextDialogStarts) {
  ASSERT_TRUE(LoadPicture());
  auto value = [this](int16_t item) {
    const lm::host::ItemSnapshot* opened = host().ui().shownDialogs().back().OpenedItem(item);
    return opened != nullptr ? opened->value : -1.0;
  };
  host()
      .ui()
      .script()
      .SetValue(kPdfItemCompression, 2)
      .SetValue(kPdfItemJpegQuality, 3)
      .PressItem(exportkit::kItemSaveAsDefault)
      .PressItem(exportkit::kItemOk);
  ASSERT_EQ(Export(folder.path() / "first.pdf").status, 0);
  EXPECT_EQ(value(kPdfItemCompression), 1.0);
  host().ui().script().SetValue(kPdfItemJpegQuality, 1).PressItem(exportkit::kItemOk);
  ASSERT_EQ(Export(folder.path() / "second.pdf").status, 0);
  EXPECT_EQ(value(kPdfItemCompression), 2.0);
  EXPECT_EQ(value(kPdfItemJpegQuality), 3.0);
  host().ui().script().PressItem(exportkit::kItemOk);
  ASSERT_EQ(Export(folder.path() / "third.pdf").status, 0);
  EXPECT_EQ(value(kPdfItemJpegQuality), 1.0);
  ASSERT_TRUE(LoadPicture());
  host().ui().script().PressItem(exportkit::kItemOk);
  ASSERT_EQ(Export(folder.path() / "fourth.pdf").status, 0);
  EXPECT_EQ(value(kPdfItemCompression), 2.0);
  EXPECT_EQ(value(kPdfItemJpegQuality), 3.0);
  EXPECT_TRUE(host().ui().script().empty());
}

// Settings handed with an export skip the dialog: a record that passes its
// checks writes the file; one that does not is refused like a Cancel.
TEST_F(PdfDialogTest, HandedSettingsSkipTheDialogAndBadOnesMakeNoFile) {
  ASSERT_TRUE(LoadPicture());
  const int16_t tool = host().tools().Find(FourCC(" PDF"));
  PdfDialogSettings lossy;
  lossy.imageCompression = 2;
  const std::array<uint8_t, kPdfSettingsSize> good = PdfStoreSettings(lossy);
  std::array<uint8_t, kPdfSettingsSize> wrongSum = good, wrongSignature = good;
  wrongSum[26] = uint8_t(PdfSettingsChecksum(good.data()) ^ 1);
  std::memcpy(&wrongSignature[4], "ABCD", 4);
  struct Case {
    const char* name;
    const uint8_t* record;
    bool written;
  } cases[] = {
      {"good", good.data(), true}, {"checksum", wrongSum.data(), false}, {"signature", wrongSignature.data(), false}};
  const size_t dialogs = host().ui().shownDialogs().size();
  for (const Case& c : cases) {
    const fs::path out = folder.path() / (std::string(c.name) + ".pdf");
    lm::FileSpec spec = 0;
    ASSERT_EQ(host().services().fileSystem->NewFileSpecFromPath(out.c_str(), &spec), 0);
    lm::ExportDocumentRequest request{spec, lm::kFileExportOrdinary, 0, 0, c.record};
    const int32_t status = modules.Send(tool, lm::TM_EXPORT_DOCUMENT, &request);
    host().services().fileSystem->DisposeFileSpec(spec);
    EXPECT_EQ(status == 0, c.written) << c.name << " " << status;
    EXPECT_EQ(fs::exists(out), c.written) << c.name;
  }
  EXPECT_EQ(host().ui().shownDialogs().size(), dialogs);
  EXPECT_TRUE(host().alerts().shown().empty());
}

}  // namespace
}  // namespace lm::docpress
