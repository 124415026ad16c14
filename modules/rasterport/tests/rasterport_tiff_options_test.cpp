// The TIFF options: the code tables, the dialog's start from the last
// export's choice and the image mode, the fixed rows, and a replayed
// action's codes with the unknown ones.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "export_commands.h"
#include "export_options.h"
#include "format_tables.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "image_errors.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"
#include "tiff_options_dialog.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::rasterport;

class TiffOptionsTest : public ::testing::Test {
 protected:
  TiffOptionsTest() {
    fixture_.Start({"rasterport"});
    lm::ModuleHostProcs = &host().procs();
    lm::ModuleHostGlobals = &host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
    ResetTiffDefaults();
  }
  ~TiffOptionsTest() override {
    for (lm::ImageDoc* image : images_) host().services().imageDoc->DisposeImageDoc(image);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::host::Host& host() { return fixture_.host(); }
  lm::ImageDoc* Image(int16_t mode) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(mode, 4, 4, &image), 0);
    images_.push_back(image);
    return image;
  }
  double Opened(int16_t item) { return host().ui().shownDialogs().back().OpenedItem(item)->value; }
  bool OpenedEnabled(int16_t item) { return host().ui().shownDialogs().back().OpenedItem(item)->enabled; }

  lm::testing::ModuleHost fixture_;
  std::vector<lm::ImageDoc*> images_;
};

TEST(TiffCodes, EachCompressionHasItsRecordedAndDefaultCode) {
  const struct {
    int32_t record, defaultCode, actionCode;
  } rows[] = {{0, 0, 0}, {1, 4, 1}, {2, 3, 9}, {3, 1, 7}, {4, 2, 8}, {8, 6, 10}};
  for (const auto& r : rows) {
    EXPECT_EQ(TiffDefaultCode(r.record), r.defaultCode) << r.record;
    EXPECT_EQ(TiffActionCode(r.record), r.actionCode) << r.record;
    EXPECT_EQ(TiffCompressionOfDefault(r.defaultCode), r.record) << r.record;
    EXPECT_EQ(TiffCompressionOfAction(r.actionCode), r.record) << r.record;
  }
  // Passed on from a replay only; anything else is none.
  EXPECT_EQ(TiffCompressionOfAction(2), 6);
  EXPECT_EQ(TiffCompressionOfAction(6), 7);
  for (int32_t unknown : {3, 4, 5, 11, -1}) EXPECT_EQ(TiffCompressionOfAction(unknown), 0) << unknown;
  for (int32_t unknown : {5, 7, -2}) EXPECT_EQ(TiffCompressionOfDefault(unknown), 0) << unknown;
}

TEST_F(TiffOptionsTest, TheDialogStartsFromTheLastChoiceTheImageAllows) {
  ExportFormatInfo info;
  // The first export offers none and one strip.
  host().ui().script().PressItem(3070).PressItem(3100).PressItem(1);
  ASSERT_TRUE(RunTiffExportOptions(info, *Image(lm::kModeRGB)));
  EXPECT_EQ(Opened(3010), 1.0);
  EXPECT_EQ(Opened(3080), 1.0);
  EXPECT_EQ(info.compression, 8u);
  EXPECT_EQ(info.stripLayout, kStripPerRow);
  // The next opens on LZW, one row a strip; Cancel leaves that default.
  host().ui().script().PressItem(3010).PressItem(2);
  EXPECT_FALSE(RunTiffExportOptions(info, *Image(lm::kModeRGB)));
  EXPECT_EQ(Opened(3070), 1.0);
  EXPECT_EQ(Opened(3010), 0.0);
  EXPECT_EQ(Opened(3100), 1.0);
  // Group 4 for a bitmap; an RGB image greys the fax codings and opens on none.
  host().ui().script().PressItem(3030).PressItem(1);
  ASSERT_TRUE(RunTiffExportOptions(info, *Image(lm::kModeBitmap)));
  EXPECT_TRUE(OpenedEnabled(3030));
  EXPECT_EQ(info.compression, 4u);
  host().ui().script().PressItem(1);
  ASSERT_TRUE(RunTiffExportOptions(info, *Image(lm::kModeRGB)));
  for (int16_t fax : {3020, 3030, 3040}) EXPECT_FALSE(OpenedEnabled(fax)) << fax;
  EXPECT_EQ(Opened(3010), 1.0);
  EXPECT_EQ(info.compression, 0u);
}

TEST_F(TiffOptionsTest, TheFixedRowsAskNothing) {
  for (const auto& [command, compression] : {std::pair{221, 0u}, std::pair{222, 8u}}) {
    const int32_t row = FindExportRowByCommand(command);
    ASSERT_GE(row, 0) << command;
    ExportFormatInfo info;
    info.stripLayout = 9;
    const size_t shown = host().ui().shownDialogs().size();
    ASSERT_TRUE(ExportFormatTable[row].options(info, *Image(lm::kModeRGB)));
    EXPECT_EQ(info.compression, compression);
    EXPECT_EQ(host().ui().shownDialogs().size(), shown);
  }
}

TEST_F(TiffOptionsTest, AReplayedActionTakesItsCodesAndNamesUnknownOnes) {
  const struct {
    int32_t compression, strip;
    uint32_t wantCompression;
    uint8_t wantStrip;
    bool told;
  } cases[] = {{10, 3, 8, kStripPerRow, false},
               {1, 2, 1, kStripBuffered, false},
               {0, 0, 0, kStripSingle, false},
               {5, 1, 0, kStripSingle, true},
               {8, 7, 4, kStripSingle, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compression);
    ExportFormatOptions current(kCodeTiff);
    TiffExportOptions recorded{};
    recorded.compression = c.compression;
    recorded.stripLayout = c.strip;
    ASSERT_TRUE(current.SetOptions(&recorded, true));
    const size_t alerts = host().alerts().shown().size();
    ExportFormatInfo info;
    ASSERT_TRUE(RunTiffExportOptions(info, *Image(lm::kModeRGB)));
    EXPECT_EQ(info.compression, c.wantCompression);
    EXPECT_EQ(info.stripLayout, c.wantStrip);
    EXPECT_EQ(host().alerts().shown().size(), alerts + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_NE(host().alerts().shown().back().message.find("unknown"), std::string::npos);
    }
  }
}

// Codes 2 and 6 of a stored step pass compressions 6 and 7 on, which no
// TIFF here is written with: the export is refused, naming the compression,
// before a file is begun.
TEST_F(TiffOptionsTest, AReplayedCompressionNoTiffIsWrittenWithIsRefusedByName) {
  lm::testing::TempFolder folder;
  for (const auto& [code, name] : {std::pair{2, "TIFF compression 6"}, std::pair{6, "TIFF compression 7"}}) {
    ExportFormatOptions current(kCodeTiff);
    TiffExportOptions recorded{};
    recorded.compression = code;
    recorded.stripLayout = 1;
    ASSERT_TRUE(current.SetOptions(&recorded, true));
    const std::string path = (folder.path() / "refused.tif").string();
    lm::FileRecord record{};
    record.formatRow = uint32_t(FindExportRowByFormat(kCodeTiff));
    record.fileSpec = host().files().NewSpec(path);
    EXPECT_EQ(HandleFileExport(record, Image(lm::kModeRGB), 1), kStatusCompressionNotSupported);
    EXPECT_NE(std::string(record.text).find(name), std::string::npos) << record.text;
    EXPECT_FALSE(std::filesystem::exists(path));
    host().files().DisposeSpec(record.fileSpec);
  }
}

}  // namespace
