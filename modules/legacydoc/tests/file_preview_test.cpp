// Previews of version 3 files for the open dialog: where a picture is placed
// in the dialog's rectangle, stored bitmaps that do not add up, and the
// fixtures' previews drawn through the host.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/files.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "sdk/byte_order.h"
#include "sdk/procs/files_types.h"
#include "v3/file_preview.h"

namespace {

namespace fs = std::filesystem;
using lm::legacydoc::PlacePreview;
using lm::legacydoc::PreviewPlace;

TEST(FilePreview, PicturesAreFittedAndCentredInTheRectangle) {
  struct Case {
    int16_t rect[4];
    int32_t width, height;
    PreviewPlace expected;
  } const cases[] = {
      // Wider than high: the full width, 25 points below the top.
      {{0, 0, 100, 100}, 200, 100, {0, 25, 100, 50}},
      {{10, 20, 110, 120}, 200, 100, {20, 35, 100, 50}},
      // Higher than wide: the full height, centred across.
      {{0, 0, 100, 100}, 50, 200, {38, 0, 25, 100}},
      // Square and smaller: grown to the height.
      {{0, 0, 80, 120}, 40, 40, {20, 0, 80, 80}},
      // Too high for a wide rectangle: it begins 2 below the top, 2 short of the height.
      {{0, 0, 50, 200}, 100, 80, {0, 2, 200, 48}},
  };
  for (const Case& c : cases) {
    const PreviewPlace p = PlacePreview(c.rect, c.width, c.height);
    EXPECT_EQ(p.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(p.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(p.height, c.expected.height) << c.width << "x" << c.height;
  }
}

std::vector<uint8_t> StoredPreviewBitmap(int32_t width, int32_t height, uint16_t depth, uint32_t used, size_t extra) {
  const size_t table = used != 0 ? used * 4 : (depth <= 8 ? (size_t(1) << depth) * 4 : 0);
  const size_t rows = size_t(platform::DibStride(width, depth)) * size_t(height < 0 ? -height : height);
  std::vector<uint8_t> b(40 + table + rows + extra, 0);
  lm::StoreLE32(b.data(), 40);
  lm::StoreLE32(b.data() + 4, uint32_t(width));
  lm::StoreLE32(b.data() + 8, uint32_t(height));
  lm::StoreLE16(b.data() + 12, 1);
  lm::StoreLE16(b.data() + 14, depth);
  lm::StoreLE32(b.data() + 32, used);
  return b;
}

TEST(FilePreview, StoredBitmapsAreCheckedAgainstTheirBlock) {
  lm::legacydoc::PreviewBitmap out{};
  // Whole bitmaps: the rows begin after the header and the colour table.
  std::vector<uint8_t> b = StoredPreviewBitmap(3, 2, 24, 0, 0);
  ASSERT_TRUE(lm::legacydoc::ParsePreviewBitmap(b.data(), uint32_t(b.size()), &out));
  EXPECT_EQ(out.bits, b.data() + 40);
  b = StoredPreviewBitmap(5, 5, 8, 0, 0);
  ASSERT_TRUE(lm::legacydoc::ParsePreviewBitmap(b.data(), uint32_t(b.size()), &out));
  EXPECT_EQ(out.bits, b.data() + 40 + 1024);
  b = StoredPreviewBitmap(5, 5, 8, 3, 0);
  ASSERT_TRUE(lm::legacydoc::ParsePreviewBitmap(b.data(), uint32_t(b.size()), &out));
  EXPECT_EQ(out.bits, b.data() + 40 + 12);
  b = StoredPreviewBitmap(4, -3, 1, 0, 0);
  ASSERT_TRUE(lm::legacydoc::ParsePreviewBitmap(b.data(), uint32_t(b.size()), &out));
  EXPECT_EQ(out.height, 3);

  // Each of these claims more than the block holds, or cannot be drawn.
  struct Case {
    const char* what;
    int32_t width, height;
    uint16_t depth;
    uint32_t used;
    size_t cut;
  } const bad[] = {
      {"a row short", 3, 2, 24, 0, 1},
      {"width 0", 0, 2, 24, 0, 0},
      {"height 0", 3, 0, 24, 0, 0},
      {"depth 7", 3, 2, 7, 0, 0},
      {"a table past the block", 3, 2, 8, 100000, 0},
      {"rows past 4 GB", 1 << 20, 1 << 20, 32, 0, 0},
  };
  for (const Case& c : bad) {
    std::vector<uint8_t> block = c.width == 1 << 20 ? StoredPreviewBitmap(1, 1, 32, 0, 0)
                                                    : StoredPreviewBitmap(c.width, c.height, c.depth, 0, 0);
    lm::StoreLE32(block.data() + 4, uint32_t(c.width));
    lm::StoreLE32(block.data() + 8, uint32_t(c.height));
    lm::StoreLE16(block.data() + 14, c.depth);
    lm::StoreLE32(block.data() + 32, c.used);
    EXPECT_FALSE(lm::legacydoc::ParsePreviewBitmap(block.data(), uint32_t(block.size() - c.cut), &out)) << c.what;
  }
  EXPECT_FALSE(lm::legacydoc::ParsePreviewBitmap(b.data(), 39, &out)) << "no whole header";
}

// A white 32-bit memory picture the preview is drawn into.
class Canvas {
 public:
  Canvas(int width, int height) {
    using namespace platform;
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {40, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
  }
  ~Canvas() {
    platform::SelectObject(dc_, old_);
    platform::DeleteObject(bitmap_);
    platform::DeleteDC(dc_);
  }
  platform::HDC dc() const { return dc_; }

 private:
  platform::HDC dc_ = nullptr;
  platform::HBITMAP bitmap_ = nullptr;
  platform::HGDIOBJ old_ = nullptr;
};

class FilePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override { modules.Start({"legacydoc"}); }
  fs::path Fixture(const std::string& options) {
    const fs::path path = folder / "preview.LMS";
    int status = 0;
    const std::string out = lm::testing::RunCommand(
        std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/make_v3.py ") + path.string() + " " + options, &status);
    EXPECT_EQ(status, 0) << out;
    return path;
  }
  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
};

TEST_F(FilePreviewTest, TheStoredPreviewIsDrawnFittedIntoTheDialogsRectangle) {
  Canvas canvas(100, 100);
  lm::FilePreviewRecord record{};
  record.deviceContext = canvas.dc();
  record.rect[2] = 100;
  record.rect[3] = 100;
  modules.host().files().PreviewFile(Fixture("--preview").string(), record);
  ASSERT_EQ(record.drawn, 1);
  // 200 x 100 drawn 100 x 50, 25 below the top: red left, blue right, the green band in its middle.
  using platform::GetPixel;
  using platform::RGB;
  EXPECT_EQ(GetPixel(canvas.dc(), 10, 24), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.dc(), 10, 26), RGB(220, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 90, 73), RGB(0, 0, 220));
  EXPECT_EQ(GetPixel(canvas.dc(), 50, 50), RGB(0, 200, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 90, 76), RGB(255, 255, 255));
}

TEST_F(FilePreviewTest, FilesWithoutAWholePreviewDrawNothing) {
  for (const char* options : {"--mac --preview", "", "--preview --bad previewlong", "--preview --bad truncate"}) {
    Canvas canvas(100, 100);
    lm::FilePreviewRecord record{};
    record.deviceContext = canvas.dc();
    record.rect[2] = 100;
    record.rect[3] = 100;
    record.drawn = 1;
    modules.host().files().PreviewFile(Fixture(options).string(), record);
    EXPECT_EQ(record.drawn, 0) << options;
    EXPECT_EQ(platform::GetPixel(canvas.dc(), 50, 50), platform::RGB(255, 255, 255)) << options;
  }
}

}  // namespace
