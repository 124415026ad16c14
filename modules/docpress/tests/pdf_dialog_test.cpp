// The "PDF Options" dialog end to end, the module loaded into the stand-in
// host with the raster module: its enable rules, its answers reaching the
// file (JPEG pictures, colours converted), and Cancel writing nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "exportkit/ex_dialog.h"
#include "exportkit/filter.h"
#include "have_tool.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/host.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_settings.h"
#include "pdf_export_action.h"
#include "pdf_options_dialog.h"
#include "sdk/byte_order.h"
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

// An export while the host records becomes one step holding the choices
// the dialog was left with, under the host's keys and codes; played back,
// it writes the same file again without a dialog.
TEST_F(PdfDialogTest, ARecordedExportReplaysWithItsChoicesAndNoDialog) {
  ASSERT_TRUE(LoadPicture());
  host().actions().StartRecording();
  host()
      .ui()
      .script()
      .PressItem(kPdfItemHalftone)
      .SetValue(kPdfItemShape, 2)
      .TypeText(kPdfItemLpi, "133")
      .TypeText(kPdfItemAngle, "15")
      .SetValue(kPdfItemCompression, 2)
      .SetValue(kPdfItemJpegQuality, 1)
      .SetValue(kPdfItemRenderMode, 3)
      .PressItem(exportkit::kItemOk);
  const fs::path out = folder.path() / "recorded.pdf";
  ASSERT_EQ(Export(out).status, 0);
  host().actions().StopRecording();
  EXPECT_TRUE(host().ui().script().empty());
  ASSERT_EQ(host().actions().steps().size(), 1u);
  const lm::host::RecordedStep& step = host().actions().steps()[0];
  ASSERT_TRUE(step.descriptor);
  std::vector<std::pair<uint32_t, uint32_t>> items;
  for (const lm::DescriptorItem& item : step.descriptor->items) {
    if (item.type == lm::kTypeEnumerated) items.emplace_back(item.key, lm::LoadLE32(item.value.data()));
    if (item.type == lm::kTypeShort) items.emplace_back(item.key, uint16_t(lm::LoadLE16(item.value.data())));
  }
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {36501, 26906}, {36561, 72},  {36560, 36518}, {36532, 36538}, {36533, 36553},
      {36534, 36545}, {36535, 133}, {36536, 15},    {36653, 36518}, {36652, 36620}};
  EXPECT_EQ(items, expected);

  // The two files are the same but for the second each was made in.
  const auto undated = [](std::string pdf) {
    const size_t at = pdf.find("/CreationDate");
    if (at != std::string::npos) pdf.erase(at, pdf.find(')', at) - at);
    return pdf;
  };
  const std::string first = undated(lm::testing::ReadText(out));
  fs::remove(out);
  const size_t dialogs = host().ui().shownDialogs().size();
  EXPECT_EQ(host().actions().Play(), 0);
  EXPECT_EQ(host().ui().shownDialogs().size(), dialogs);
  EXPECT_EQ(undated(lm::testing::ReadText(out)), first);

  // A step that lacks one of its keys, or does not start with the head, is
  // refused and writes nothing.
  auto altered = [&](const std::function<void(std::vector<lm::DescriptorItem>&)>& change) {
    lm::host::RecordedStep copy;
    copy.module = step.module;
    copy.ownerCode = step.ownerCode;
    copy.actionId = step.actionId;
    copy.descriptor = std::make_unique<lm::ActionDescriptor>(*step.descriptor);
    change(copy.descriptor->items);
    fs::remove(out);
    const int32_t played = host().actions().PlayStep(copy);
    return played != 0 && !fs::exists(out);
  };
  EXPECT_TRUE(altered([](std::vector<lm::DescriptorItem>& items) {
    std::erase_if(items, [](const lm::DescriptorItem& item) { return item.key == 36654; });
  }));
  EXPECT_TRUE(altered([](std::vector<lm::DescriptorItem>& items) { std::swap(items[0], items[1]); }));
}

// The step's options and the settings record a replay hands to the export.
TEST(PdfActionOptionsTest, StoredBytesAndTheReplaysRecord) {
  PdfDialogSettings chosen;
  chosen.resolution = 300;
  chosen.jpegQuality = 4;  // "Draft"
  chosen.shape = 1;        // "Simple dot"
  chosen.lpi = 133;
  chosen.angle = 30;
  chosen.colorTarget = 2;
  chosen.optimizeText = true;
  const PdfActionOptions options = ActionOptionsFromSettings(chosen);
  EXPECT_EQ(options.quality, 3u);
  EXPECT_EQ(options.shape, 0u);
  const std::array<uint8_t, kPdfActionOptionsSize> bytes = StoreActionOptions(options);
  EXPECT_EQ(lm::LoadLE16(&bytes[4]), 300);
  EXPECT_EQ(lm::LoadLE32(&bytes[8]), 4u);
  EXPECT_EQ(lm::LoadLE32(&bytes[16]), 3u);
  EXPECT_EQ(lm::LoadLE32(&bytes[20]), 0u);
  EXPECT_EQ(lm::LoadLE16(&bytes[24]), 133);
  EXPECT_EQ(int16_t(lm::LoadLE16(&bytes[26])), 30);
  EXPECT_EQ(bytes[29], 1);
  EXPECT_EQ(LoadActionOptions(bytes.data()), options);

  PdfDialogSettings defaults;
  defaults.halftone = true;
  const std::array<uint8_t, kPdfSettingsSize> record = SettingsRecordFromActionOptions(options, defaults);
  EXPECT_EQ(record[26], 0xAA);
  PdfDialogSettings read;
  ASSERT_TRUE(PdfLoadSettings(record.data(), record.size(), 72, &read));
  EXPECT_EQ(read.jpegQuality, 4);
  EXPECT_EQ(read.shape, 1);  // stored as 0, run as shape 1
  EXPECT_EQ(read.colorTarget, 2);
  EXPECT_EQ(read.resolution, 300);
  EXPECT_EQ(read.angle, 30);
  EXPECT_TRUE(read.halftone);
  EXPECT_TRUE(read.optimizeText);
}

}  // namespace
}  // namespace lm::docpress
