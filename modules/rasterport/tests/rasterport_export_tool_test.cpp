// The exports that other modules drive by message: the export by path of
// the current page and the write of a handed-in host image. Every file is
// checked with an independent reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/alerts.h"
#include "host/files.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

namespace fs = std::filesystem;

constexpr int16_t kExportToolRowGifJpeg = 3, kRowTiff = 9, kRowHiddenJpeg = 13;
using FileByPath = lm::FileByPathRequest;
using WriteImage = lm::WriteImageRequest;

std::pair<int, std::string> ExportToolShell(const std::string& command) {
  int status = -1;
  std::string out = lm::testing::RunCommand(command, &status);
  return {status, std::move(out)};
}

// Interleaved RGB bytes of a file as ImageMagick decodes it.
std::string DecodedRgb(const fs::path& path) {
  return ExportToolShell("/usr/bin/convert " + path.string() + " -depth 8 rgb:-").second;
}

class ExportToolTest : public ::testing::Test {
 public:
  ExportToolTest() {
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    tool = modules.host().tools().Find(lm::FourCC("gear"));
  }
  ~ExportToolTest() override {
    for (lm::ImageDoc* image : images) modules.host().services().imageDoc->DisposeImageDoc(image);
  }

  // A 23 x 17 RGB image of flat colour bands, its interleaved pixels kept.
  lm::ImageDoc* MakeImage(std::string* rgb) {
    const int32_t width = 23, height = 17;
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(modules.host().services().imageDoc->NewImageDoc(lm::kModeRGB, height, width, &image), 0);
    images.push_back(image);
    static const uint8_t kColours[][3] = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {240, 240, 10}};
    rgb->assign(size_t(width) * height * 3, '\0');
    for (int32_t i = 0; i < width * height; ++i) std::memcpy(&(*rgb)[size_t(i) * 3], kColours[(i % width) / 6], 3);
    const lm::Rect32 all{0, 0, height, width};
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(modules.host().services().channel->WriteChannelRect(
                    image->channels[p].channel, &all, reinterpret_cast<uint8_t*>(rgb->data()) + p, width * 3, 3),
                0);
    }
    return image;
  }

  int32_t SendByPath(int32_t kind, const fs::path& path, int16_t row, FileByPath* out) {
    static lm::PathExportRecord request;
    request = {};
    std::snprintf(request.path, sizeof request.path, "%s", path.string().c_str());
    request.exportRow = row;
    *out = {0, kind, 0, -1, &request};
    return modules.Send(tool, lm::TM_FILE_BY_PATH, out);
  }

  int32_t SendWrite(lm::ImageDoc* image, const fs::path& path, int32_t row) {
    WriteImage request{0, image, 0, row};
    modules.host().services().fileSystem->NewFileSpecFromPath(path.string().c_str(), &request.file);
    const int32_t answer = modules.Send(tool, lm::TM_ACQUIRE_IMAGE, &request);
    modules.host().services().fileSystem->DisposeFileSpec(request.file);
    return answer;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  int16_t tool = 0;
  std::vector<lm::ImageDoc*> images;
};

TEST_F(ExportToolTest, ExportByPathWritesThePageWithoutDialogs) {
  const lm::host::FileOperationResult placed = modules.host().files().ImportFile(
      std::string(LUMARO_TEST_DIR "/data/import") + "/rgb.png", lm::kFileImportAddToDocument << 16);
  ASSERT_EQ(placed.status, 0);
  const std::string expected = DecodedRgb(std::string(LUMARO_TEST_DIR "/data/import") + "/rgb.png");
  ASSERT_FALSE(expected.empty());

  FileByPath request{};
  const fs::path tif = folder.path() / "page.tif";
  EXPECT_EQ(SendByPath(2, tif, kRowTiff, &request), 0);
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(request.done, 1);
  EXPECT_EQ(ExportToolShell("tiffinfo " + tif.string()).first, 0);
  EXPECT_EQ(DecodedRgb(tif), expected);

  // The GIF/JPEG row writes a GIF with the default settings, under the GIF
  // extension whatever the name said; no dialog is run.
  EXPECT_EQ(SendByPath(2, folder.path() / "page.jpg", kExportToolRowGifJpeg, &request), 0);
  EXPECT_EQ(request.done, 1);
  const fs::path gif = folder.path() / "page.gif";
  const auto [status, info] = ExportToolShell("gifsicle --info " + gif.string());
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("1 image"), std::string::npos) << info;
  EXPECT_EQ(ExportToolShell("/usr/bin/identify -format '%w %h' " + gif.string()).second,
            ExportToolShell("/usr/bin/identify -format '%w %h' " + tif.string()).second);
  EXPECT_TRUE(modules.host().ui().shownDialogs().empty());

  // Other kinds are not this module's: nothing is written or answered.
  const fs::path other = folder.path() / "other.tif";
  EXPECT_EQ(SendByPath(1, other, kRowTiff, &request), 0);
  EXPECT_EQ(request.result, -1);
  EXPECT_EQ(request.done, 0);
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(ExportToolTest, ExportByPathOfAnEmptyPageIsCancelledWithoutAFile) {
  FileByPath request{};
  const fs::path tif = folder.path() / "empty.tif";
  EXPECT_EQ(SendByPath(2, tif, kRowTiff, &request), -128);
  EXPECT_EQ(request.result, -128);
  EXPECT_EQ(request.done, 0);
  EXPECT_FALSE(fs::exists(tif));
  EXPECT_EQ(SendByPath(2, tif, 40, &request), -32268);
}

TEST_F(ExportToolTest, AnotherModulesImageIsWrittenThroughTheRow) {
  std::string rgb;
  lm::ImageDoc* image = MakeImage(&rgb);

  const fs::path tif = folder.path() / "tool.tif";
  EXPECT_EQ(SendWrite(image, tif, kRowTiff), 0);
  EXPECT_EQ(ExportToolShell("tiffinfo " + tif.string()).first, 0);
  EXPECT_EQ(ExportToolShell("/usr/bin/identify -format '%w %h' " + tif.string()).second, "23 17");
  EXPECT_EQ(DecodedRgb(tif), rgb);

  // The hidden JPEG row: the default JPEG settings.
  const fs::path jpg = folder.path() / "tool.jpg";
  EXPECT_EQ(SendWrite(image, jpg, kRowHiddenJpeg), 0);
  const auto [status, text] = ExportToolShell("jpeginfo -c " + jpg.string());
  EXPECT_EQ(status, 0) << text;
  EXPECT_EQ(ExportToolShell("/usr/bin/identify -format '%w %h' " + jpg.string()).second, "23 17");

  // Failures come back as the sign-extended 16-bit status.
  EXPECT_EQ(SendWrite(image, folder.path() / "none.tif", 40), -32268);
  EXPECT_EQ(SendWrite(nullptr, folder.path() / "none.tif", kRowTiff), -50);
  EXPECT_FALSE(fs::exists(folder.path() / "none.tif"));
}

// A preview appended to a file another module holds open: the bytes before
// stay, the TIFF begins where the answer says and reads on its own there,
// uncompressed or LZW as asked.
TEST_F(ExportToolTest, ATiffIsAppendedToAnOpenFile) {
  std::string rgb;
  lm::ImageDoc* image = MakeImage(&rgb);
  for (const auto& [lzw, scheme] : {std::pair{uint8_t(0), "None"}, std::pair{uint8_t(1), "LZW"}}) {
    SCOPED_TRACE(scheme);
    const fs::path path = folder.path() / "held.bin";
    const std::string before = "data of the holding file, 37 bytes..";
    ASSERT_TRUE(lm::testing::WriteFile(path, before));
    FILE* held = std::fopen(path.string().c_str(), "r+b");
    ASSERT_NE(held, nullptr);
    lm::ExportTiffVariantRequest request{::fileno(held), 0, 7, image, 7, lzw, 0, 0};
    EXPECT_EQ(modules.Send(tool, lm::TM_EXPORT_TIFF_VARIANT, &request), 0);
    std::fclose(held);
    EXPECT_EQ(request.status, 0);
    EXPECT_EQ(request.error, 0);
    EXPECT_EQ(request.appendPosition, before.size());
    const std::vector<uint8_t> bytes = lm::testing::ReadBytes(path);
    ASSERT_GT(bytes.size(), before.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::ptrdiff_t(before.size())), before);
    const fs::path tiff = folder.path() / "preview.tif";
    ASSERT_TRUE(lm::testing::WriteFile(
        tiff, std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(request.appendPosition), bytes.end())));
    const auto [status, info] = ExportToolShell("tiffinfo " + tiff.string());
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find(std::string("Compression Scheme: ") + scheme), std::string::npos) << info;
    EXPECT_EQ(DecodedRgb(tiff), rgb);
  }
}

// A Lab image written as BMP is first announced as leaving in RGB: Cancel
// writes nothing and answers a cancel, OK writes the converted picture.
TEST_F(ExportToolTest, ALabImageLeavesAsRgbOnlyWhenTheUserAgrees) {
  lm::ImageDoc* lab = nullptr;
  ASSERT_EQ(modules.host().services().imageDoc->NewImageDoc(lm::kModeLab, 4, 5, &lab), 0);
  images.push_back(lab);
  const uint8_t grey[3] = {128, 128, 128};  // L 50 %, no colour
  const lm::Rect32 all{0, 0, 4, 5};
  for (int p = 0; p < 3; ++p)
    modules.host().services().channel->FillChannelRect(lab->channels[p].channel, &all, grey[p]);
  lm::host::Alerts& alerts = modules.host().alerts();
  const fs::path bmp = folder.path() / "lab.bmp";
  alerts.Answer({2});
  EXPECT_EQ(SendWrite(lab, bmp, 0), -128);
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].message, "This image will be exported as an RGB image!");
  EXPECT_EQ(alerts.shown()[0].buttons[0], "OK");
  EXPECT_EQ(alerts.shown()[0].buttons[1], "Cancel");
  EXPECT_FALSE(fs::exists(bmp));

  alerts.Answer({1});
  EXPECT_EQ(SendWrite(lab, bmp, 0), 0);
  const auto [status, info] = ExportToolShell("/usr/bin/identify -format '%m %w %h %[type]' " + bmp.string());
  EXPECT_EQ(status, 0) << info;
  EXPECT_EQ(info.substr(0, 9), "BMP3 5 4 ") << info;
}

}  // namespace
