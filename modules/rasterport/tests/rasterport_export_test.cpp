// Exports through the raster module: a paint object's image is written
// through TM_FILE_EXPORT to every row the imaging library writes, and reads
// back with the same mode, size and pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/files.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "layer_objects.h"
#include "sdk/fourcc.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;

std::string ExportFixture(const std::string& name) { return std::string(LUMARO_TEST_DIR "/data/import") + "/" + name; }

class ExportTest : public ::testing::Test {
 public:
  ExportTest() : folder(fs::temp_directory_path() / ("rasterport-export-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~ExportTest() override { fs::remove_all(folder); }

  lm::host::Files& files() { return modules.host().files(); }

  std::vector<lm::ObjectRef> Objects() { return lm::rasterport::testing::CurrentLayerObjects(modules); }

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
    const lm::ImageDoc* original = Place(ExportFixture(source.file));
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
  // An icon of 21 x 13 pixels: the export fails with its reason and the file
  // that was there keeps its bytes, with no temporary file left beside it.
  ASSERT_NE(Place(ExportFixture("mono.bmp")), nullptr);
  const fs::path target = folder / "keep.ico";
  std::ofstream(target) << "earlier contents";
  const lm::host::FileOperationResult result = Export(target, "ico");
  EXPECT_EQ(result.status, lm::kFileFailed);
  EXPECT_EQ(result.message, "Images saved in the ICON format must have a fixed size of 32 by 32 pixels!");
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

// The BMP export asks for the compression: run-length coding is offered for
// grey and indexed images only, and a cancel writes nothing. ImageMagick
// reads the compression of what was written.
TEST_F(ExportTest, TheBmpOptionsChooseTheCompression) {
  struct Case {
    const char* fixture;
    bool pickCompressed;
    bool cancel;
    bool offered;         // "Compressed" enabled
    const char* written;  // identify's compression, or null for no file
  };
  const Case cases[] = {
      {"grey.png", true, false, true, "RLE"},      {"palette.bmp", true, false, true, "RLE"},
      {"palette.bmp", false, false, true, "None"}, {"rgb.png", false, false, false, "None"},
      {"grey.png", true, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + (c.pickCompressed ? " compressed" : " none") + (c.cancel ? " cancel" : ""));
    ASSERT_NE(Place(ExportFixture(c.fixture)), nullptr);
    lm::host::UserScript& user = modules.host().ui().script();
    if (c.pickCompressed) user.SetValue(4020, 1);
    user.PressItem(c.cancel ? 2 : 1);
    const size_t shown = modules.host().ui().shownDialogs().size();
    const fs::path target = folder / "options.bmp";
    const lm::host::FileOperationResult result = Export(target, "bmp");
    ASSERT_EQ(modules.host().ui().shownDialogs().size(), shown + 1);
    const lm::host::ShownDialog& dialog = modules.host().ui().shownDialogs().back();
    EXPECT_EQ(dialog.id, 1000);
    EXPECT_EQ(dialog.title, "Export BMP");
    EXPECT_EQ(dialog.OpenedItem(4010)->value, 1.0);
    EXPECT_EQ(dialog.OpenedItem(4020)->enabled, c.offered);
    if (c.written == nullptr) {
      EXPECT_EQ(result.status, lm::kFileCancelled);
      EXPECT_EQ(result.error, -128);
      EXPECT_FALSE(fs::exists(target));
    } else {
      EXPECT_EQ(result.status, 0) << result.message;
      EXPECT_EQ(lm::testing::RunCommand("/usr/bin/identify -format '%C' " + target.string()), c.written);
    }
    fs::remove(target);
    modules.host().procs().DisposeObject(Objects().back());
  }
}

// Writing shows "Writing "name"..." with the rows' progress; a cancel on the
// way stops the write and leaves no file.
TEST_F(ExportTest, TheWriteShowsItsProgressAndStopsOnACancel) {
  ASSERT_NE(Place(ExportFixture("grey.png")), nullptr);
  lm::host::Status& status = modules.host().ui().status();
  const fs::path written = folder / "shown.png";
  ASSERT_EQ(Export(written, "png").status, 0);
  const auto& events = status.progressEvents();
  const auto begun = std::find_if(events.begin(), events.end(), [](const lm::host::ProgressEvent& e) {
    return e.kind == lm::host::ProgressEvent::Kind::kBegin && e.text == "Writing \"shown.png\"...";
  });
  ASSERT_NE(begun, events.end());
  EXPECT_GE(std::count_if(begun, events.end(),
                          [](const auto& e) { return e.kind == lm::host::ProgressEvent::Kind::kUpdate; }),
            10);

  status.CancelAt(3);
  const fs::path cancelled = folder / "cancelled.png";
  const lm::host::FileOperationResult result = Export(cancelled, "png");
  EXPECT_EQ(result.status, lm::kFileCancelled);
  EXPECT_EQ(result.error, -128);
  EXPECT_FALSE(fs::exists(cancelled));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Rows leave the image a band at a time and a BMP is written bottom row
// first: a picture of two bands and part of a third comes back whole from
// every row, as ImageMagick reads it, and each write's progress only rises.
TEST_F(ExportTest, APictureOfSeveralBandsIsWrittenWholeWithRisingProgress) {
  const fs::path source = folder / "bands.png";
  ASSERT_EQ(lm::testing::RunCommand("/usr/bin/convert -size 61x300 -seed 5 plasma:fractal -depth 8 " + source.string()),
            "");
  ASSERT_NE(Place(source.string()), nullptr);
  lm::host::Status& status = modules.host().ui().status();
  for (const char* extension : {"bmp", "png", "tif", "tga", "pcx"}) {
    SCOPED_TRACE(extension);
    const size_t before = status.progressEvents().size();
    const fs::path written = folder / (std::string("tall.") + extension);
    ASSERT_EQ(Export(written, extension).status, 0);
    EXPECT_EQ(
        lm::testing::RunCommand("/usr/bin/compare -metric AE " + source.string() + " " + written.string() + " null:"),
        "0");
    double last = -1;
    int32_t updates = 0;
    for (size_t i = before; i < status.progressEvents().size(); ++i) {
      const lm::host::ProgressEvent& e = status.progressEvents()[i];
      if (e.kind != lm::host::ProgressEvent::Kind::kUpdate) continue;
      EXPECT_GE(e.value, last) << "update " << updates;
      last = e.value, ++updates;
    }
    EXPECT_GT(last, 0.9 * 300);
    fs::remove(written);
  }
}

// A CMYK image keeps its inks as TIFF: big-endian, one strip of the full
// size, the ink values (the host's channels hold 255 - ink) and its
// resolution as a ratio of 10000.
TEST_F(ExportTest, CmykImagesAreWrittenAsCmykTiff) {
  lm::ImageDocService& images = *modules.host().services().imageDoc;
  lm::ChannelService& channels = *modules.host().services().channel;
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(images.NewImageDoc(lm::kModeCMYK, 2, 3, &image), 0);
  const lm::Rect32 all{0, 0, 2, 3};
  // Pixel (0, 0): cyan 0, magenta 64, yellow 128, black 255 (as channel bytes 255 - ink).
  const uint8_t inks[4] = {0, 64, 128, 255};
  for (int c = 0; c < 4; ++c) {
    std::vector<uint8_t> plane(6, uint8_t(255 - inks[c]));
    ASSERT_EQ(channels.WriteChannelRect(image->channels[c].channel, &all, plane.data(), 3, 1), 0);
  }
  lm::ObjectRef object = lm::kNoObject;
  const lm::FixedRect bounds{0, 0, 2 << 16, 3 << 16};
  lm::PaintObjectSuite* paint = nullptr;
  ASSERT_EQ(modules.host().broker().Acquire(lm::kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
  ASSERT_EQ(paint->NewPaintObjectFromImage(&object, &bounds, image), 0);
  modules.host().broker().Release(lm::kPaintObjectSuiteName, 1);

  const fs::path target = folder / "inks.tif";
  ASSERT_EQ(Export(target, "tif").status, 0);
  const std::vector<uint8_t> bytes = lm::testing::ReadBytes(target);
  constexpr size_t kPixels = 218;  // header, 15 entries, bits per sample and two ratios
  ASSERT_EQ(bytes.size(), kPixels + 3 * 2 * 4);
  auto be16 = [&](size_t at) { return uint32_t(bytes[at] << 8 | bytes[at + 1]); };
  auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
  EXPECT_EQ(be16(0), 0x4D4Du);
  EXPECT_EQ(be16(2), 42u);
  EXPECT_EQ(be16(8), 15u);
  auto entry = [&](uint32_t tag) {
    for (size_t i = 0; i < 15; ++i)
      if (be16(10 + 12 * i) == tag) return 10 + 12 * i;
    return size_t(0);
  };
  ASSERT_NE(entry(262), 0u);
  EXPECT_EQ(be16(entry(262) + 8), 5u);          // separated
  EXPECT_EQ(be32(entry(273) + 8), kPixels);     // StripOffsets
  EXPECT_EQ(be32(entry(279) + 8), 3u * 2 * 4);  // StripByteCounts: the strip's real size
  EXPECT_EQ(be32(be32(entry(282) + 8)), 720000u);
  EXPECT_EQ(be32(be32(entry(282) + 8) + 4), 10000u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + kPixels, bytes.begin() + kPixels + 4),
            std::vector<uint8_t>(inks, inks + 4));
}

// The CMYK TIFF is written in chunks of 16384 bytes (64 rows of 64 pixels),
// each reported; a cancel before the third stops the write and the file
// that was there stays as it was.
TEST_F(ExportTest, ACmykTiffWriteReportsItsChunksAndStopsOnACancel) {
  lm::ImageDocService& images = *modules.host().services().imageDoc;
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(images.NewImageDoc(lm::kModeCMYK, 256, 64, &image), 0);
  lm::ObjectRef object = lm::kNoObject;
  const lm::FixedRect bounds{0, 0, 256 << 16, 64 << 16};
  lm::PaintObjectSuite* paint = nullptr;
  ASSERT_EQ(modules.host().broker().Acquire(lm::kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
  ASSERT_EQ(paint->NewPaintObjectFromImage(&object, &bounds, image), 0);
  modules.host().broker().Release(lm::kPaintObjectSuiteName, 1);

  lm::host::Status& status = modules.host().ui().status();
  const fs::path target = folder / "inks.tif";
  ASSERT_EQ(Export(target, "tif").status, 0);
  std::vector<double> done;
  for (const lm::host::ProgressEvent& e : status.progressEvents())
    if (e.kind == lm::host::ProgressEvent::Kind::kUpdate) done.push_back(e.value);
  EXPECT_EQ(done, (std::vector<double>{64, 128, 192, 256}));
  EXPECT_EQ(fs::file_size(target), 218u + 256u * 64 * 4);

  const std::vector<uint8_t> before = lm::testing::ReadBytes(target);
  status.CancelAt(2);
  const lm::host::FileOperationResult result = Export(target, "tif");
  EXPECT_EQ(result.status, lm::kFileCancelled);
  EXPECT_EQ(result.error, -128);
  EXPECT_EQ(lm::testing::ReadBytes(target), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Objects that are no one image are drawn into one: the page as the host
// draws it, in the row's mode.
TEST_F(ExportTest, DrawnObjectsBecomeTheImageOfThePage) {
  lm::HostProcs& procs = modules.host().procs();
  lm::PageService& pages = *modules.host().services().page;
  const lm::PageRef page = pages.GetCurrentPage();
  lm::FixedRect rect{};
  ASSERT_EQ(pages.GetPageRect(page, &rect), 0);
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  for (int i = 0; i < 2; ++i) {
    const lm::ObjectRef object = procs.NewObject();
    ASSERT_EQ(procs.MakeObjectOfKind(lm::kObjectRect, object), 0);
    const lm::FixedRect frame{(10 + 30 * i) << 16, 10 << 16, (20 + 30 * i) << 16, 30 << 16};
    ASSERT_EQ(procs.SetObjectFrame(object, &frame), 0);
    procs.SetObjectFillInk(object, procs.AddInk(lm::kInkSolid, &red, sizeof red, "red"));
    ASSERT_EQ(pages.PlaceObjectAt(nullptr, object), 0);
  }
  const fs::path target = folder / "page.png";
  ASSERT_EQ(Export(target, "png").status, 0);
  const lm::ImageDoc* back = Place(target.string());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->mode, lm::kModeRGB);
  EXPECT_EQ(back->width, (rect.right - rect.left) >> 16);
  EXPECT_EQ(back->height, (rect.bottom - rect.top) >> 16);
  lm::ChannelService& channels = *modules.host().services().channel;
  auto pixel = [&](int32_t row, int32_t column) {
    std::vector<uint8_t> rgb;
    for (int c = 0; c < 3; ++c) {
      uint8_t v = 0;
      const lm::Rect32 one{row, column, row + 1, column + 1};
      channels.ReadChannelRect(back->channels[c].channel, &one, &v, 1, 1);
      rgb.push_back(v);
    }
    return rgb;
  };
  EXPECT_EQ(pixel(15, 20), std::vector<uint8_t>({255, 0, 0}));
  EXPECT_EQ(pixel(45, 20), std::vector<uint8_t>({255, 0, 0}));
  EXPECT_EQ(pixel(30, 20), std::vector<uint8_t>({255, 255, 255}));  // the paper between them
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
