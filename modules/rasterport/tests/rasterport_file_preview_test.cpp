// Pictures of files for the open dialog and thumbnails of images given as
// data: where they land in the caller's rectangle, and what gets none.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "file_preview.h"
#include "host/files.h"
#include "host_testing/memory_dc.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "sdk/file_messages.h"
#include "tiff_test_support.h"

namespace lm::rasterport {
namespace {

using lm::testing::MemoryDC;
using lm::testing::ModuleHost;

TEST(FilePreviewPlace, FittingKeepsProportionsAndCentres) {
  struct Case {
    int32_t width, height;
    std::vector<int16_t> rect;
    bool enlarge;
    std::vector<int32_t> place;  // x, y, width, height
  };
  const std::vector<Case> cases = {
      {100, 50, {10, 10, 210, 210}, false, {60, 85, 100, 50}},  // a preview is never enlarged
      {100, 50, {10, 10, 210, 210}, true, {10, 60, 200, 100}},  // a thumbnail is
      {400, 100, {0, 0, 200, 200}, false, {0, 75, 200, 50}},    // reduced, centred vertically
      {50, 400, {0, 0, 200, 200}, true, {87, 0, 25, 200}},      // the halves drop their fractions
      {0, 10, {0, 0, 200, 200}, true, {0, 0, 0, 0}},            // no picture, nothing
  };
  for (const Case& c : cases) {
    const PreviewPlace p = FitPreview(c.width, c.height, c.rect.data(), c.enlarge);
    EXPECT_EQ((std::vector<int32_t>{p.x, p.y, p.width, p.height}), c.place) << c.width << "x" << c.height;
  }
}

class FilePreviewTest : public ::testing::Test {
 public:
  FilePreviewTest() {
    modules.Start({"rasterport"});
    tool = modules.tools().Find(FourCC("gear"));
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  // The bounds of the pixels that are not white, as x, y, right, bottom.
  static std::vector<int> Drawn(platform::HDC dc, int width, int height) {
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (platform::GetPixel(dc, x, y) != platform::RGB(255, 255, 255)) {
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
          bottom = std::max(bottom, y + 1);
        }
    return {left, top, right, bottom};
  }
  // A picture of `width` x `height` red pixels as an uncompressed TIFF.
  static std::vector<uint8_t> RedTiff(uint32_t width, uint32_t height, uint16_t bits = 8) {
    testing::LibTiffPicture p;
    p.width = width, p.height = height, p.samplesPerPixel = 3, p.bitsPerSample = bits, p.photometric = 2;
    p.samples.assign(size_t(width) * height * 3 * bits / 8, 0);
    for (size_t k = 0; k < p.samples.size(); k += 3 * bits / 8) p.samples[k] = 255;
    return testing::WriteWithLibTiff(p);
  }

  ModuleHost modules;
  int16_t tool = -1;
  lm::testing::TempFolder folder;
};

TEST_F(FilePreviewTest, PreviewsAreDrawnUnscaledOrReducedAndCentred) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t row;  // 0: the host's own type
    int32_t answer;
    std::vector<int> drawn;
  };
  std::vector<uint8_t> cut = RedTiff(100, 50);
  cut.resize(cut.size() / 2);
  std::vector<uint8_t> huge = RedTiff(4, 4);
  const std::vector<Case> cases = {
      {"small picture", RedTiff(100, 50), 0, 0, {60, 85, 160, 135}},
      {"wide picture through the TIFF stand-in row", RedTiff(400, 100), 1000, 0, {10, 85, 210, 135}},
      {"16-bit samples", RedTiff(20, 10, 16), 1000, 1, {}},
      {"a cut file", cut, 1000, 1, {}},
      {"a row past the table", RedTiff(20, 10), 19, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("preview.tif", c.file);
    MemoryDC context(220, 220);
    FilePreviewRecord record{};
    record.deviceContext = context.get();
    record.rect[0] = 10, record.rect[1] = 10, record.rect[2] = 210, record.rect[3] = 210;
    int32_t answer = 0;
    if (c.row == 0) {
      answer = modules.host().files().PreviewFile(path, record);
    } else {
      record.fileSpec = modules.host().files().NewSpec(path);
      record.formatId = c.row;
      answer = modules.Send(tool, TM_FILE_PREVIEW, &record);
      modules.host().files().DisposeSpec(record.fileSpec);
    }
    if (c.answer == 1) {
      EXPECT_NE(answer, 0);
    } else {
      EXPECT_EQ(answer, c.answer);
    }
    EXPECT_EQ(record.drawn, c.answer == 0 ? 1 : 0);
    if (c.drawn.empty()) {
      EXPECT_EQ(Drawn(context.get(), 220, 220), (std::vector<int>{220, 220, -1, -1})) << "nothing drawn";
    } else {
      EXPECT_EQ(Drawn(context.get(), 220, 220), c.drawn);
      EXPECT_EQ(platform::GetPixel(context.get(), c.drawn[0], c.drawn[1]), platform::RGB(255, 0, 0));
    }
  }
}

TEST_F(FilePreviewTest, ThumbnailsAreFittedEnlargedOrReduced) {
  for (const auto& [width, height, drawn] : {std::tuple{100u, 50u, std::vector<int>{10, 60, 210, 160}},
                                             std::tuple{50u, 400u, std::vector<int>{97, 10, 122, 210}}}) {
    const std::vector<uint8_t> file = RedTiff(width, height);
    MemoryDC context(220, 220);
    DrawImageThumbnailRequest request{file.data(), context.get(), {10, 10, 210, 210}, uint32_t(file.size()), 0, 0, 0};
    EXPECT_EQ(modules.Send(tool, TM_DRAW_IMAGE_THUMBNAIL, &request), 0);
    EXPECT_EQ(request.drawn, 1);
    EXPECT_EQ(Drawn(context.get(), 220, 220), drawn) << width << "x" << height;
  }
  // Damaged data draw nothing and answer nonzero.
  std::vector<uint8_t> damaged = RedTiff(30, 30);
  damaged.resize(40);
  MemoryDC context(220, 220);
  DrawImageThumbnailRequest request{
      damaged.data(), context.get(), {10, 10, 210, 210}, uint32_t(damaged.size()), 0, 0, 0};
  EXPECT_NE(modules.Send(tool, TM_DRAW_IMAGE_THUMBNAIL, &request), 0);
  EXPECT_EQ(request.drawn, 0);
  EXPECT_EQ(Drawn(context.get(), 220, 220), (std::vector<int>{220, 220, -1, -1}));
}

}  // namespace
}  // namespace lm::rasterport
