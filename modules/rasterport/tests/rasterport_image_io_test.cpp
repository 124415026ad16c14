// Another module writes host images as JPEG and GIF files through the raster
// module's Image IO suite; independent readers check the files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "imageio_probe.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/suite_broker.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;
using lm::testing::TempFolder;

std::string RunTool(const std::string& command, int* status) { return lm::testing::RunCommand(command, status, false); }

// A binary PNM (P5 or P6) as interleaved samples.
struct Pnm {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> samples;
};

Pnm ParsePnm(const std::string& bytes) {
  Pnm pnm;
  char magic[3] = {};
  int maxValue = 0, consumed = 0;
  if (std::sscanf(bytes.c_str(), "%2s %d %d %d%n", magic, &pnm.width, &pnm.height, &maxValue, &consumed) != 4)
    return {};
  pnm.channels = std::strcmp(magic, "P6") == 0 ? 3 : 1;
  const size_t start = size_t(consumed) + 1;
  const size_t size = size_t(pnm.width) * size_t(pnm.height) * size_t(pnm.channels);
  if (bytes.size() < start + size) return {};
  pnm.samples.assign(bytes.begin() + ptrdiff_t(start), bytes.begin() + ptrdiff_t(start + size));
  return pnm;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  const double mse = sum / double(a.size());
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

lm::WebImageOptions ImageIoJpegOptions(uint32_t quality, uint32_t progressive) {
  lm::WebImageOptions options{};
  options.words[lm::kWebWordKind] = lm::kWebImageJpeg;
  options.words[lm::kWebWordTag] = lm::kWebImageOptionsTag;
  options.words[lm::kWebWordQuality] = quality;
  options.words[lm::kWebWordProgressive] = progressive;
  options.words[lm::kWebWordDownsampling] = 1;
  return options;
}

lm::WebImageOptions ImageIoGifOptions(uint32_t palette, uint32_t colours, uint32_t interlaced) {
  lm::WebImageOptions options{};
  options.words[lm::kWebWordKind] = lm::kWebImageGif;
  options.words[lm::kWebWordTag] = lm::kWebImageOptionsTag;
  options.words[lm::kWebWordPalette] = palette;
  options.words[lm::kWebWordMaxColours] = colours;
  options.words[lm::kWebWordInterlaced] = interlaced;
  options.words[lm::kWebWordDitherAmount] = 100;
  return options;
}

class ImageIoTest : public ::testing::Test {
 public:
  ImageIoTest() {
    modules.Start({"rasterport", "imageioprobe"});
    probe = modules.host().procs().FindToolByCode(imageio_probe::kCode);
  }
  ~ImageIoTest() override {
    for (lm::ImageDoc* image : images) modules.host().services().imageDoc->DisposeImageDoc(image);
  }

  // An RGB image of smooth gradients (JPEG) or of a few flat colours (GIF),
  // with the interleaved pixels kept for comparison.
  lm::ImageDoc* MakeImage(int32_t width, int32_t height, bool flat, std::vector<uint8_t>* rgb) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(modules.host().services().imageDoc->NewImageDoc(lm::kModeRGB, height, width, &image), 0);
    images.push_back(image);
    static const uint8_t kColours[][3] = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {250, 250, 250}, {20, 20, 20}};
    rgb->assign(size_t(width) * size_t(height) * 3, 0);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        uint8_t* p = &(*rgb)[(size_t(y) * size_t(width) + size_t(x)) * 3];
        if (flat) {
          std::memcpy(p, kColours[(x / 6 + y / 5) % 5], 3);
        } else {
          p[0] = uint8_t(x * 255 / width);
          p[1] = uint8_t(y * 255 / height);
          p[2] = uint8_t(128 + 100 * std::sin((x + y) / 15.0));
        }
      }
    }
    lm::ChannelService& channels = *modules.host().services().channel;
    const lm::Rect32 all{0, 0, height, width};
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(channels.WriteChannelRect(image->channels[p].channel, &all, rgb->data() + p, width * 3, 3), 0);
    return image;
  }

  imageio_probe::ExportRequest Export(lm::ImageDoc* image, const lm::WebImageOptions& options, const std::string& path,
                                      uint32_t flags) {
    imageio_probe::ExportRequest request;
    request.image = image;
    request.options = options;
    request.path = path.empty() ? nullptr : path.c_str();
    request.flags = flags;
    modules.Send(probe, imageio_probe::kExport, &request);
    EXPECT_EQ(request.acquired, 0);
    return request;
  }

  ModuleHost modules;
  TempFolder folder;
  int16_t probe = -1;
  std::vector<lm::ImageDoc*> images;
};

// Another module's frames through the suite: the screen as large as the
// largest frame, every frame with its own size and delay, the loop as
// given, a transparency where an image carries one; an empty list writes
// nothing. Pillow and ImageMagick read the file.
TEST_F(ImageIoTest, AListOfImagesBecomesAnAnimatedGif) {
  const lm::HostProcs& host = modules.host().procs();
  lm::SuiteBroker* broker = nullptr;
  host.GetSuiteBroker(&broker);
  void* table = nullptr;
  ASSERT_EQ(broker->AcquireSuite(lm::kImageInOutSuiteName, lm::kImageInOutSuiteVersion, &table), 0);
  auto& suite = *static_cast<lm::ImageInOutSuite*>(table);
  std::vector<uint8_t> rgb;
  lm::ImageDoc* masked = nullptr;
  ASSERT_EQ(modules.host().services().imageDoc->NewImageDocEx(lm::kModeRGB, 8, 8, 1, &masked), 0);
  images.push_back(masked);
  lm::ChannelService& channels = *modules.host().services().channel;
  const lm::Rect32 all{0, 0, 8, 8}, corner{0, 0, 2, 2};
  for (int p = 0; p < 3; ++p) channels.FillChannelRect(masked->channels[p].channel, &all, 90);
  channels.FillChannelRect(masked->channels[3].channel, &all, 255);
  channels.FillChannelRect(masked->channels[3].channel, &corner, 100);  // 100 is still transparent
  lm::ImageDoc* frames[] = {MakeImage(10, 10, true, &rgb), MakeImage(30, 5, true, &rgb), MakeImage(20, 20, true, &rgb),
                            masked};
  const uint32_t delays[] = {5, 6, 7, 0x10008};  // the low 16 bits count
  lm::MemBlock imageBlock = nullptr, valueBlock = nullptr;
  ASSERT_EQ(host.NewMemBlock(&imageBlock, sizeof frames), 0);
  ASSERT_EQ(host.NewMemBlock(&valueBlock, sizeof delays), 0);
  std::memcpy(imageBlock, frames, sizeof frames);
  std::memcpy(valueBlock, delays, sizeof delays);
  const uint32_t options[6] = {0, 1, 0, 0, 0, 3};  // loop record of 3

  auto write = [&](const fs::path& path, lm::MemBlock imagesGiven) {
    lm::FileSpec file = 0;
    modules.host().services().fileSystem->NewFileSpecFromPath(path.string().c_str(), &file);
    lm::OutputPipe* pipe = nullptr;
    EXPECT_EQ(host.OpenFileOutputPipe(file, &pipe, 0), 0);
    const int32_t answer = suite.ExportObjectList(imagesGiven, valueBlock, options, pipe);
    host.FinishOutputPipe(pipe, 0);
    host.CloseOutputPipe(pipe);
    modules.host().services().fileSystem->DisposeFileSpec(file);
    return answer;
  };
  const fs::path gif = folder.path() / "list.gif";
  ASSERT_EQ(write(gif, imageBlock), 0);
  EXPECT_EQ(lm::testing::RunCommand("/usr/bin/identify -format '%W %H %w %h %T|' " + gif.string()),
            "30 20 10 10 5|30 20 30 5 6|30 20 20 20 7|30 20 8 8 8|");
  const std::string script =
      "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
      "print(im.n_frames, im.info.get('loop')); im.seek(3); "
      "px = im.convert('RGBA'); print(px.getpixel((1, 1))[3], px.getpixel((5, 5))[3])";
  EXPECT_EQ(lm::testing::RunCommand("/usr/bin/python3 -c \"" + script + "\" " + gif.string()), "4 3\n0 255\n");

  // An empty list touches nothing.
  lm::MemBlock none = nullptr;
  ASSERT_EQ(host.NewMemBlock(&none, 0), 0);
  const fs::path empty = folder.path() / "empty.gif";
  EXPECT_EQ(write(empty, none), -1);
  EXPECT_EQ(fs::file_size(empty), 0u);
  host.FreeMemBlock(none);
  host.FreeMemBlock(imageBlock);
  host.FreeMemBlock(valueBlock);
  broker->ReleaseSuite(lm::kImageInOutSuiteName, lm::kImageInOutSuiteVersion);
}

TEST_F(ImageIoTest, JpegFilesDecodeWithIndependentReadersCloseToTheImage) {
  std::vector<uint8_t> rgb;
  lm::ImageDoc* image = MakeImage(83, 51, false, &rgb);
  struct Case {
    uint32_t quality, progressive;
    double minimumPsnr;
  };
  for (const Case& c : {Case{90, 0, 32.0}, Case{90, 1, 32.0}, Case{30, 0, 26.0}}) {
    SCOPED_TRACE(::testing::Message() << "quality " << c.quality << " progressive " << c.progressive);
    const std::string path = (folder.path() / "photo.jpg").string();
    const auto request = Export(image, ImageIoJpegOptions(c.quality, c.progressive), path, lm::kImageIoWriteFile);
    ASSERT_EQ(request.result, 0);
    EXPECT_EQ(request.recognized, 1);
    EXPECT_EQ(request.options.words[lm::kWebWordQuality], c.quality);
    int status = 0;
    RunTool("jpeginfo -c '" + path + "'", &status);
    EXPECT_EQ(status, 0);
    const Pnm pnm = ParsePnm(RunTool("djpeg -pnm '" + path + "'", &status));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(pnm.width, 83);
    ASSERT_EQ(pnm.height, 51);
    ASSERT_EQ(pnm.channels, 3);
    EXPECT_GT(Psnr(pnm.samples, rgb), c.minimumPsnr);
  }
}

TEST_F(ImageIoTest, GifFilesHoldTheExactPixelsOfAFewColourImage) {
  std::vector<uint8_t> rgb;
  lm::ImageDoc* image = MakeImage(61, 37, true, &rgb);
  for (uint32_t interlaced : {0u, 1u}) {
    SCOPED_TRACE(interlaced);
    // A JPEG name: the suite writes the GIF under the GIF extension.
    const std::string path = (folder.path() / "Flat.JPEG").string();
    const auto request = Export(image, ImageIoGifOptions(4, 256, interlaced), path, lm::kImageIoWriteFile);
    ASSERT_EQ(request.result, 0);
    const std::string written = (folder.path() / "Flat.GIF").string();
    EXPECT_EQ(std::string(request.pathAfter), written);
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(path));
    int status = 0;
    const std::string info = RunTool("gifsicle --info '" + written + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(info.find("61x37"), std::string::npos) << info;
    EXPECT_EQ(info.find("interlaced") != std::string::npos, interlaced == 1) << info;
    const Pnm pnm = ParsePnm(RunTool("convert '" + written + "' ppm:-", &status));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(pnm.width, 61);
    ASSERT_EQ(pnm.height, 37);
    EXPECT_EQ(pnm.samples, rgb);
    fs::remove(written);
  }
}

TEST_F(ImageIoTest, PlanarSourcesAreWrittenFromTheCallersPlanes) {
  // Three planes of 7 x 5 pixels with a row step wider than a row: the suite
  // reads through the steps and leaves the caller's bytes alone.
  constexpr int32_t kWidth = 7, kHeight = 5, kRowStep = 9;
  std::vector<uint8_t> block(size_t(kRowStep) * kHeight * 3, 0xEE);
  std::vector<uint8_t> rgb;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint8_t pixel[3] = {uint8_t(x * 30), uint8_t(y * 50), uint8_t(x < 3 ? 200 : 10)};
      for (int p = 0; p < 3; ++p) block[size_t(p) * kRowStep * kHeight + size_t(y) * kRowStep + size_t(x)] = pixel[p];
      rgb.insert(rgb.end(), pixel, pixel + 3);
    }
  }
  const std::vector<uint8_t> before = block;
  lm::PlanarImageRecord planes{};
  planes.height = kHeight;
  planes.width = kWidth;
  planes.channels = 3;
  planes.rowStep = kRowStep;
  planes.columnStep = 1;
  planes.planeStep = kRowStep * kHeight;
  planes.pixels = block.data();
  const std::string path = (folder.path() / "planes.gif").string();
  imageio_probe::ExportRequest request;
  request.planes = &planes;
  request.options = ImageIoGifOptions(4, 256, 1);
  request.path = path.c_str();
  request.flags = lm::kImageIoWriteFile | lm::kImageIoSourceIsPixelMap;
  modules.Send(probe, imageio_probe::kExport, &request);
  ASSERT_EQ(request.result, 0);
  EXPECT_EQ(block, before);
  int status = 0;
  const Pnm pnm = ParsePnm(RunTool("convert '" + path + "' ppm:-", &status));
  ASSERT_EQ(pnm.width, kWidth);
  EXPECT_EQ(pnm.samples, rgb);

  // A record that does not describe three planes writes nothing.
  planes.channels = 1;
  const std::string refused = (folder.path() / "refused.gif").string();
  request.path = refused.c_str();
  modules.Send(probe, imageio_probe::kExport, &request);
  EXPECT_NE(request.result, 0);
  EXPECT_FALSE(fs::exists(refused));
}

TEST_F(ImageIoTest, MemoryOutputReceivesTheFileAndItsLength) {
  std::vector<uint8_t> rgb;
  lm::ImageDoc* image = MakeImage(40, 30, true, &rgb);
  auto request = Export(image, ImageIoGifOptions(4, 256, 0), "", lm::kImageIoWriteMemory);
  ASSERT_EQ(request.result, 0);
  ASSERT_NE(request.memory, nullptr);
  const lm::HostProcs& host = modules.host().procs();
  EXPECT_EQ(host.GetBlockSize(request.memory), request.length);
  ASSERT_GT(request.length, 6u);
  EXPECT_EQ(std::memcmp(request.memory, "GIF8", 4), 0);
  const fs::path path = folder.path() / "memory.gif";
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(request.memory), request.length);
  host.FreeMemBlock(request.memory);
  int status = 0;
  const Pnm pnm = ParsePnm(RunTool("convert '" + path.string() + "' ppm:-", &status));
  EXPECT_EQ(pnm.samples, rgb);
}

TEST_F(ImageIoTest, OptionsRecordsAreReadAndWrittenBackByTheirKind) {
  std::vector<uint8_t> rgb;
  lm::ImageDoc* image = MakeImage(16, 16, true, &rgb);
  // Without the tag nothing happens: the record and recognized stay as they are.
  lm::WebImageOptions untagged = ImageIoJpegOptions(80, 0);
  untagged.words[lm::kWebWordTag] = 0x10262000;
  auto request = Export(image, untagged, (folder.path() / "none.jpg").string(), lm::kImageIoWriteFile);
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(request.recognized, 7);
  EXPECT_EQ(std::memcmp(&request.options, &untagged, sizeof untagged), 0);
  EXPECT_FALSE(fs::exists(folder.path() / "none.jpg"));

  // Another kind: -1, not recognized, only kind and tag written back.
  lm::WebImageOptions other = ImageIoJpegOptions(80, 0);
  other.words[lm::kWebWordKind] = 3;
  request = Export(image, other, "", 0);
  EXPECT_EQ(request.result, -1);
  EXPECT_EQ(request.recognized, 0);
  EXPECT_EQ(std::memcmp(&request.options, &other, sizeof other), 0);

  // JPEG: the extra words are carried and written back as 0; the EXIF flag is
  // read only. GIF: the dither amount is truncated, the transparency starts at 0.
  lm::WebImageOptions jpeg = ImageIoJpegOptions(76, 1);
  jpeg.words[lm::kWebWordIncludeExif] = 1;
  for (uint32_t i = 26; i <= 30; ++i) jpeg.words[i] = 0x1000 + i;
  request = Export(image, jpeg, "", 0);
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(request.options.words[lm::kWebWordQuality], 76u);
  EXPECT_EQ(request.options.words[lm::kWebWordProgressive], 1u);
  EXPECT_EQ(request.options.words[lm::kWebWordIncludeExif], 1u);
  for (uint32_t i = 26; i <= 30; ++i) EXPECT_EQ(request.options.words[i], 0u) << i;

  lm::WebImageOptions gif = ImageIoGifOptions(2, 64, 1);
  gif.words[lm::kWebWordDitherAmount] = 99;
  gif.words[lm::kWebWordTransparency] = 1;
  request = Export(image, gif, "", 0);
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(request.options.words[lm::kWebWordDitherAmount], 99u);
  EXPECT_EQ(request.options.words[lm::kWebWordMaxColours], 64u);
  EXPECT_EQ(request.options.words[lm::kWebWordPalette], 2u);
  EXPECT_EQ(request.options.words[lm::kWebWordTransparency], 0u);
}

}  // namespace
