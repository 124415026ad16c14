// Imports through the raster module: files made by independent tools arrive
// through TM_FILE_IMPORT and the acquire commands as paint objects whose
// images have the file's mode, size, resolution and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "layer_objects.h"
#include "sdk/file_messages.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace {

using lm::testing::ModuleHost;

std::string ImportFixture(const std::string& name) { return std::string(LUMARO_TEST_DIR "/data/import") + "/" + name; }

class ImportTest : public ::testing::Test {
 public:
  ImportTest() {
    modules.Start({"rasterport"});
    tool = modules.tools().Find(lm::FourCC("gear"));
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  lm::HostServices& services() { return modules.host().services(); }

  // The objects of the current layer, back to front.
  std::vector<lm::ObjectRef> Objects() { return lm::rasterport::testing::CurrentLayerObjects(modules); }

  lm::FixedRect Frame(lm::ObjectRef object) {
    lm::FixedRect frame{};
    services().object->GetObjectFrameRect(object, &frame);
    return frame;
  }

  // The image's pixels as 8-bit R, G, B, top row first.
  std::vector<uint8_t> Pixels(const lm::ImageDoc& image) {
    lm::ChannelService& channels = *services().channel;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> line(size_t(image.width) * 3);
    for (int32_t r = 0; r < image.height; ++r) {
      const lm::Rect32 rect{r, 0, r + 1, image.width};
      if (image.mode == lm::kModeBitmap) {
        std::vector<uint8_t> bits(size_t(image.width + 7) / 8);
        channels.GetChannelArea(image.channels[0].channel, &rect, bits.data(), int32_t(bits.size()), 0);
        for (int32_t c = 0; c < image.width; ++c) {
          const uint8_t v = (bits[size_t(c / 8)] >> (7 - c % 8)) & 1 ? 0 : 255;
          rgb.insert(rgb.end(), {v, v, v});
        }
        continue;
      }
      const int32_t planes = image.mode == lm::kModeRGB ? 3 : 1;
      for (int32_t p = 0; p < planes; ++p) {
        channels.ReadChannelRect(image.channels[p].channel, &rect, line.data() + p, image.width * 3, 3);
      }
      for (int32_t c = 0; c < image.width; ++c) {
        const uint8_t* px = &line[size_t(c) * 3];
        if (image.mode == lm::kModeRGB) {
          rgb.insert(rgb.end(), {px[0], px[1], px[2]});
        } else if (image.mode == lm::kModeGray) {
          rgb.insert(rgb.end(), {px[0], px[0], px[0]});
        } else {
          const uint8_t* t = image.colorTable;
          rgb.insert(rgb.end(), {t[px[0]], t[256 + px[0]], t[512 + px[0]]});
        }
      }
    }
    return rgb;
  }

  lm::host::FileOperationResult Place(const std::string& name) {
    return modules.host().files().ImportFile(ImportFixture(name), lm::kFileImportAddToDocument << 16);
  }

  ModuleHost modules;
  int16_t tool = -1;
};

struct Case {
  const char* file;
  int16_t mode;
  int32_t width;
  int32_t height;
  double resolution;  // pixels per inch
  int tolerance;      // per sample
};

// Places the file and compares what arrived with ImageMagick's reading of it.
void CheckImport(ImportTest& test, const Case& c);

TEST_F(ImportTest, FilesOfEveryRowArriveWithModeResolutionAndPixels) {
  const Case cases[] = {
      {"rgb.png", lm::kModeRGB, 21, 13, 144.0, 0},
      {"grey.png", lm::kModeGray, 21, 13, 300.0, 0},
      {"palette.bmp", lm::kModeIndexed, 21, 13, 300.0, 0},
      {"mono.bmp", lm::kModeBitmap, 21, 13, 300.0, 0},
      {"rgb.jpg", lm::kModeRGB, 21, 13, 200.0, 10},
      {"rgb.tif", lm::kModeRGB, 21, 13, 200.0, 0},
      {"tiled.tif", lm::kModeRGB, 84, 52, 72.0, 0},
      {"palette.pcx", lm::kModeIndexed, 21, 13, 300.0, 0},
      // A palette that happens to read (0,0,0) ... (15,15,15) is still a palette.
      {"nearblack4.bmp", lm::kModeIndexed, 8, 2, 300.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CheckImport(*this, c);
  }
  // The near-black palette keeps its sixteen colours.
  const lm::ImageDoc* nearBlack = modules.host().images().PaintImage(Objects().back());
  ASSERT_NE(nearBlack, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(nearBlack->colorTable[i], i);
}

// ImageMagick writes TARGA files bottom row first; they arrive top row up.
TEST_F(ImportTest, TargaFilesTakeTheScreenResolution) {
  CheckImport(*this, {"rgb.tga", lm::kModeRGB, 21, 13, 72.0, 0});
}

void CheckImport(ImportTest& test, const Case& c) {
  const size_t before = test.Objects().size();
  const lm::host::FileOperationResult result = test.Place(c.file);
  ASSERT_EQ(result.status, 0) << result.refusal << " error " << result.error;
  ASSERT_EQ(test.Objects().size(), before + 1);
  const lm::ObjectRef object = test.Objects().back();
  const lm::ImageDoc* image = test.modules.host().images().PaintImage(object);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mode, c.mode);
  EXPECT_EQ(image->width, c.width);
  EXPECT_EQ(image->height, c.height);
  EXPECT_NEAR(lm::FixedToDouble(image->horizontalResolution), c.resolution, 0.1);
  EXPECT_NEAR(lm::FixedToDouble(image->verticalResolution), c.resolution, 0.1);
  // The object is as large in points as the image at its resolution.
  const lm::FixedRect frame = test.Frame(object);
  EXPECT_NEAR(lm::FixedToDouble(frame.right - frame.left), c.width * 72.0 / c.resolution, 0.05);
  const std::vector<uint8_t> expected = lm::testing::ReadBytes(ImportFixture(std::string(c.file) + ".rgb"));
  const std::vector<uint8_t> got = test.Pixels(*image);
  ASSERT_EQ(got.size(), expected.size());
  int worst = 0;
  for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
  EXPECT_LE(worst, c.tolerance);
}

TEST_F(ImportTest, AFileOfAnotherFormatIsRefused) {
  const std::filesystem::path misnamed =
      std::filesystem::temp_directory_path() / ("rasterport-" + std::to_string(::getpid()) + ".jpg");
  std::filesystem::copy_file(ImportFixture("rgb.png"), misnamed, std::filesystem::copy_options::overwrite_existing);
  const lm::host::FileOperationResult result =
      modules.host().files().ImportFile(misnamed.string(), lm::kFileImportAddToDocument << 16);
  std::filesystem::remove(misnamed);
  EXPECT_EQ(result.status, -1);
  EXPECT_EQ(result.error, -2010);
  EXPECT_TRUE(Objects().empty());
}

TEST_F(ImportTest, AMultiImageGifAsksForTheRangeAndPlacesTheChosenFrames) {
  lm::host::UserScript& user = modules.host().ui().script();
  user.SetValue(16330, 7);  // past the last image: the field falls back to 5
  user.SetValue(16330, 2);
  user.SetValue(16331, 4);
  user.PressItem(1);
  const lm::host::FileOperationResult result = Place("frames5.gif");
  ASSERT_EQ(result.status, 0) << result.error;

  const auto& dialogs = modules.host().ui().shownDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].id, 16310);
  EXPECT_EQ(dialogs[0].title, "Place Images");
  const lm::host::ItemSnapshot* message = dialogs[0].OpenedItem(16340);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "\"frames5.gif\" contains 5 images. Please choose the range of images to place:");
  EXPECT_EQ(dialogs[0].OpenedItem(16330)->value, 1.0);
  EXPECT_EQ(dialogs[0].OpenedItem(16331)->value, 5.0);

  // Frames 2 to 4, each at its offset in the screen (row 1 + n, column 2n).
  const std::vector<lm::ObjectRef> objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const lm::FixedRect frame = Frame(objects[size_t(n - 1)]);
    EXPECT_EQ(frame.top, lm::IntToFixed(1 + n));
    EXPECT_EQ(frame.left, lm::IntToFixed(2 * n));
    EXPECT_EQ(frame.bottom - frame.top, lm::IntToFixed(4));
    EXPECT_EQ(frame.right - frame.left, lm::IntToFixed(6));
  }
  // The third frame's transparent colour became the object's mask.
  EXPECT_EQ(modules.host().images().ObjectMask(objects[0]), nullptr);
  const lm::ImageDoc* mask = modules.host().images().ObjectMask(objects[1]);
  ASSERT_NE(mask, nullptr);
  const std::vector<uint8_t> levels = Pixels(*mask);
  EXPECT_EQ(levels[0], 0);    // the blue point
  EXPECT_EQ(levels[3], 255);  // red
}

TEST_F(ImportTest, WithoutImportDialogsEveryFrameIsRead) {
  modules.host().files().SetSkipImportDialogs(true);
  ASSERT_EQ(Place("frames5.gif").status, 0);
  EXPECT_TRUE(modules.host().ui().shownDialogs().empty());
  EXPECT_EQ(Objects().size(), 5u);
}

TEST_F(ImportTest, CancellingTheRangeReportsACancel) {
  modules.host().ui().script().PressItem(2);
  const lm::host::FileOperationResult result = Place("frames5.gif");
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(Objects().empty());
}

TEST_F(ImportTest, AcquiredFilesAreCascadedAndSelected) {
  modules.host().files().AnswerFileDialog(ImportFixture("rgb.png") + "\n" + ImportFixture("grey.png") + "\n" +
                                          ImportFixture("rgb.png"));
  const int32_t answer = modules.host().ui().ChooseMenuItem(lm::kAcquireHostMenu, "PNG...");
  EXPECT_EQ(answer, 0);
  const std::vector<lm::ObjectRef> objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  lm::SelectionService& selection = *services().selection;
  EXPECT_EQ(selection.GetSelectionCount(), 3);
  const lm::FixedRect first = Frame(objects[0]);
  for (size_t i = 1; i < objects.size(); ++i) {
    const lm::FixedRect frame = Frame(objects[i]);
    EXPECT_EQ(frame.top - first.top, lm::IntToFixed(15 * int32_t(i)));
    EXPECT_EQ(frame.left - first.left, lm::IntToFixed(15 * int32_t(i)));
    EXPECT_EQ(selection.IsObjectSelected(objects[i]), 1);
  }
  // The cascade sits in the middle of the page the view shows.
  lm::FixedRect page{};
  services().page->GetPageRect(services().page->GetCurrentPage(), &page);
  const lm::FixedRect last = Frame(objects[2]);
  const double middle = (lm::FixedToDouble(first.left) + lm::FixedToDouble(last.right)) / 2;
  EXPECT_NEAR(middle, lm::FixedToDouble(page.left + page.right) / 2, 1.0);
}

TEST_F(ImportTest, AnEmbeddedTiffIsReadThroughATemporaryFileThatGoesAway) {
  // The TIFF sits 100 bytes into a larger file.
  const std::vector<uint8_t> tiff = lm::testing::ReadBytes(ImportFixture("rgb.tif"));
  lm::testing::TempFolder folder;
  const std::string container = (folder.path() / "container.bin").string();
  {
    std::ofstream out(container, std::ios::binary);
    out << std::string(100, 'x');
    out.write(reinterpret_cast<const char*>(tiff.data()), std::streamsize(tiff.size()));
    out << std::string(50, 'y');
  }
  auto temporaries = [] {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
      if (entry.path().filename().string().rfind("lumaro.tmp", 0) == 0) ++count;
    }
    return count;
  };
  const size_t before = temporaries();
  lm::FileSystemService& files = *services().fileSystem;
  lm::FileSpec spec = 0;
  ASSERT_EQ(files.NewFileSpecFromPath(container.c_str(), &spec), 0);
  lm::FileRef source = 0;
  ASSERT_EQ(files.OpenFile(spec, lm::kOpenRead, &source), 0);
  lm::AcquireTiffProxyRequest request{source, 100, int32_t(tiff.size()), nullptr, -99};
  modules.Send(tool, lm::TM_ACQUIRE_TIFF_PROXY, &request);
  EXPECT_EQ(request.result, 0);
  ASSERT_NE(request.image, nullptr);
  EXPECT_EQ(request.image->width, 21);
  EXPECT_EQ(request.image->mode, lm::kModeRGB);
  services().imageDoc->DisposeImageDoc(request.image);
  // A length past the file's end fails and leaves nothing behind either.
  request = {source, 100, int32_t(tiff.size()) + 1000, nullptr, -99};
  modules.Send(tool, lm::TM_ACQUIRE_TIFF_PROXY, &request);
  EXPECT_NE(request.result, 0);
  EXPECT_EQ(request.image, nullptr);
  files.CloseFile(source);
  files.DisposeFileSpec(spec);
  EXPECT_EQ(temporaries(), before);
}

}  // namespace
