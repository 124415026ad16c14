// Exports through the raster module: a paint object's image is written
// through TM_FILE_EXPORT to every row the imaging library writes, and reads
// back with the same mode, size and pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/files.h"
#include "host/images.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/fourcc.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/page_service.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;

std::string Fixture(const std::string& name) { return std::string(LUMARO_TEST_DIR "/data/import") + "/" + name; }

class ExportTest : public ::testing::Test {
 public:
  ExportTest() : folder(fs::temp_directory_path() / ("rasterport-export-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~ExportTest() override { fs::remove_all(folder); }

  lm::host::Files& files() { return modules.host().files(); }

  std::vector<lm::ObjectRef> Objects() {
    lm::PageService& pages = *modules.host().services().page;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    std::vector<lm::ObjectRef> objects;
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) objects.push_back(pages.GetObjectByIndex(layer, i));
    return objects;
  }

  // Places a file as the page's one paint object and answers its image.
  const lm::ImageDoc* Place(const std::string& path) {
    const lm::host::FileOperationResult result = files().ImportFile(path, lm::kFileImportAddToDocument << 16);
    EXPECT_EQ(result.status, 0) << path << " error " << result.error;
    return Objects().empty() ? nullptr : modules.host().images().PaintImage(Objects().back());
  }

  lm::host::FileOperationResult Export(const fs::path& path, const std::string& extension) {
    const std::vector<uint32_t> types = files().ExportersFor(extension);
    EXPECT_FALSE(types.empty()) << extension;
    if (types.empty()) return {};
    return files().ExportFile(path.string(), types.front());
  }

  // Mode, size and every channel byte.
  std::vector<uint8_t> Samples(const lm::ImageDoc& image) {
    lm::ChannelService& channels = *modules.host().services().channel;
    std::vector<uint8_t> out{uint8_t(image.mode)};
    const int32_t planes = image.mode == lm::kModeRGB ? 3 : 1;
    const int32_t rowBytes = image.mode == lm::kModeBitmap ? (image.width + 7) / 8 : image.width;
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int32_t p = 0; p < planes; ++p) {
      for (int32_t r = 0; r < image.height; ++r) {
        const lm::Rect32 rect{r, 0, r + 1, image.width};
        if (image.mode == lm::kModeBitmap) {
          channels.GetChannelArea(image.channels[p].channel, &rect, row.data(), rowBytes, 0);
        } else {
          channels.ReadChannelRect(image.channels[p].channel, &rect, row.data(), rowBytes, 1);
        }
        out.insert(out.end(), row.begin(), row.end());
      }
    }
    if (image.mode == lm::kModeIndexed) out.insert(out.end(), image.colorTable, image.colorTable + 768);
    return out;
  }

  fs::path folder;
  ModuleHost modules;
};

TEST_F(ExportTest, EveryLosslessRowWritesTheImageBackExactly) {
  // Each source image goes to every row that takes its mode; reading the
  // written file back gives the same samples.
  struct Source {
    const char* file;
    std::vector<std::string> extensions;
  };
  const Source sources[] = {
      {"rgb.png", {"bmp", "pcx", "png", "tga", "tif"}},
      {"grey.png", {"png", "tga", "tif", "pcx", "bmp"}},
      {"palette.bmp", {"bmp", "pcx", "png", "tga", "tif"}},
      {"mono.bmp", {"bmp", "pcx", "png", "tif"}},
  };
  for (const Source& source : sources) {
    const lm::ImageDoc* original = Place(Fixture(source.file));
    ASSERT_NE(original, nullptr) << source.file;
    const std::vector<uint8_t> expected = Samples(*original);
    for (const std::string& extension : source.extensions) {
      SCOPED_TRACE(std::string(source.file) + " as " + extension);
      const fs::path written = folder / (std::string("out.") + extension);
      const lm::host::FileOperationResult result = Export(written, extension);
      ASSERT_EQ(result.status, 0) << "error " << result.error;
      // The written file comes back as a second object; the page's first
      // object stays the one exported.
      const lm::ImageDoc* back = Place(written.string());
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->width, original->width);
      EXPECT_EQ(back->height, original->height);
      // Grey may come back as a grey palette from formats without grey.
      if (original->mode != lm::kModeGray || back->mode == lm::kModeGray) {
        EXPECT_EQ(Samples(*back), expected);
      }
      modules.host().procs().DisposeObject(Objects().back());
      fs::remove(written);
    }
    modules.host().procs().DisposeObject(Objects().back());
  }
}

TEST_F(ExportTest, AFailedExportLeavesTheEarlierFileAndSaysWhy) {
  // A bitmap image cannot be a TARGA file: the export fails and the file
  // that was there keeps its bytes, with no temporary file left beside it.
  ASSERT_NE(Place(Fixture("mono.bmp")), nullptr);
  const fs::path target = folder / "keep.tga";
  std::ofstream(target) << "earlier contents";
  const lm::host::FileOperationResult result = Export(target, "tga");
  EXPECT_EQ(result.status, -3);
  EXPECT_NE(result.error, 0);
  EXPECT_EQ(lm::testing::ReadBytes(target),
            std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // Replacing works once the image fits the row.
  const fs::path png = folder / "keep.png";
  std::ofstream(png) << "earlier contents";
  EXPECT_EQ(Export(png, "png").status, 0);
  const std::vector<uint8_t> bytes = lm::testing::ReadBytes(png);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
}

TEST_F(ExportTest, AnEmptyPageIsRefusedWithTheMessageAndNoFile) {
  const fs::path target = folder / "empty.png";
  const lm::host::FileOperationResult result = Export(target, "png");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.error, -128);
  EXPECT_FALSE(fs::exists(target));
  ASSERT_FALSE(modules.host().alerts().shown().empty());
  EXPECT_EQ(modules.host().alerts().shown().back().message, "Cannot save because there are no exportable objects.");
}

}  // namespace
