// The export's raster images: the checksum, recognising a picture already
// written, conversion to RGB, the colour count, and writing through the
// raster module's image suite (a fake one here) or without it.
#include "exportkit/image_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"
#include "exportkit/suites.h"
#include "host/broker.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::exportkit {
namespace {

// What the fake suite saw, and what it answers.
struct SuiteCalls {
  int count = 0;
  int32_t format = 0;
  int32_t tag = 0;
  int32_t flags = 0;
  int32_t mode = -1;
  int32_t settingWord4 = 0;
  std::vector<uint8_t> firstPixels;
  int32_t status = 0;
};
SuiteCalls gCalls;

// Records what the suite receives: the image document made of the pixels.
int32_t FakeExportImage(void* source, WebImageOptions* options, FileSpec file, lm::MemBlock* memory, uint32_t flags,
                        int32_t* recognized, uint32_t* length) {
  ImageDoc* image = *static_cast<ImageDoc**>(source);
  ++gCalls.count;
  gCalls.format = static_cast<int32_t>(options->words[0]);
  gCalls.tag = static_cast<int32_t>(options->words[1]);
  gCalls.settingWord4 = static_cast<int32_t>(options->words[4]);
  gCalls.flags = static_cast<int32_t>(flags);
  int16_t mode = -1, count = 0;
  Services().imageDoc->GetImageMode(image, &mode);
  Services().imageDoc->GetChannelCount(image, &count);
  gCalls.mode = mode;
  gCalls.firstPixels.clear();
  const Rect32 first{0, 0, 1, 1};
  for (int16_t c = 0; c < count; ++c) {
    Channel* channel = nullptr;
    uint8_t value = 0;
    Services().imageDoc->GetImageChannel(image, c, &channel);
    Services().channel->ReadChannelRect(channel, &first, &value, 1, 1);
    gCalls.firstPixels.push_back(value);
  }
  *recognized = 1;
  if (gCalls.status != 0) return gCalls.status;
  if ((flags & kImageIoWriteFile) != 0) {
    // As the image suite writes: through the host's output pipe, which
    // makes the file.
    OutputPipe* pipe = nullptr;
    if (Host().OpenFileOutputPipe(file, &pipe, 0) != 0) return -1;
    const int16_t written = Host().WritePipeBytes(pipe, "GIF", 3);
    const int16_t finished = Host().FinishOutputPipe(pipe, written);
    Host().CloseOutputPipe(pipe);
    if (finished != 0) return finished;
  }
  if ((flags & kImageIoWriteMemory) != 0) {
    *memory = Host().AllocMemBlock(4, 0);
    std::memcpy(*memory, "JPEG", 4);
    *length = 4;
  }
  return 0;
}

ImageInOutSuite gFakeSuite{FakeExportImage, nullptr, nullptr};

class ImageCacheTest : public ::testing::Test {
 protected:
  ImageCacheTest() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    gCalls = SuiteCalls{};
    ClearErrors();
  }
  ~ImageCacheTest() override {
    FreeImageCache();
    ClearSuiteTable();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  void PublishSuite() { host.broker().PublishHostSuite("QZX LM Image IO Suite", 1, &gFakeSuite, 3); }
  FileSpec Spec(const std::string& name) {
    FileSpec spec = 0;
    EXPECT_EQ(Services().fileSystem->NewFileSpecFromPath((folder.path() / name).string().c_str(), &spec), 0);
    return spec;
  }
  static PixelMapRecord Map(int32_t mode, int32_t width, int32_t height, int32_t step, const uint8_t* pixels) {
    PixelMapRecord map{};
    map.source = 7;
    map.top = 20;
    map.left = 30;
    map.bottom = 20 + height;
    map.right = 30 + width;
    map.mode = mode;
    map.pixelStep = step;
    map.rowBytes = step * width;
    map.planeStep = 1;
    map.baseAddr = pixels;
    return map;
  }

  host::Host host;
  testing::TempFolder folder;
};

TEST(Crc32Test, TheRegisterIsReturnedWithoutTheFinalInversion) {
  struct Case {
    const char* text;
    uint32_t crc;
  } cases[] = {
      {"123456789", ~0xCBF43926u},  // the standard check value, complemented
      {"abc", 0xCADBBE3Du},
      {"", 0xFFFFFFFFu},
      {"The quick brown fox jumps over the lazy dog", ~0x414FA339u},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc32Update(c.text, std::strlen(c.text), nullptr, 0), c.crc) << c.text;
  EXPECT_EQ(Crc32Update(nullptr, 5, "abc", 3), 0xFFFFFFFFu);
  // A second buffer continues the first.
  EXPECT_EQ(Crc32Update("1234", 4, "56789", 5), ~0xCBF43926u);
}

TEST_F(ImageCacheTest, ThePictureWrittenOnceIsRecognisedAndItsFileReused) {
  std::vector<uint8_t> pixels(100 * 50 * 3, 0x40);
  LmImage first;
  ASSERT_EQ(first.InitFromRecord(Map(3, 100, 50, 3, pixels.data()), 30, 20, 1, nullptr, nullptr), 1);
  EXPECT_EQ(first.cacheIndex(), -1);
  EXPECT_EQ(first.byteSize(), 15000u);
  EXPECT_EQ(first.checksum(), Crc32Update(pixels.data(), pixels.size(), nullptr, 0));
  first.CacheImage();
  first.SetOwner(FourCC("HTML"));
  first.SetOwnerData(1);  // the number of the file written for it

  std::vector<uint8_t> same = pixels;
  LmImage second;
  ASSERT_EQ(second.InitFromRecord(Map(3, 100, 50, 3, same.data()), 200, 300, 1, nullptr, nullptr), 1);
  EXPECT_EQ(second.cacheIndex(), 0);
  EXPECT_EQ(second.ownerTag(), FourCC("HTML"));
  EXPECT_EQ(second.ownerData(), 1u);
  ASSERT_NE(GetCachedImage(second), nullptr);
  // A twin keeps its cached file: it is not converted again.
  EXPECT_EQ(second.ConvertMode(3), 1);
  EXPECT_EQ(IsCachedImage(second), 1);

  // Other pixels, or the same pixels in another layout, are other pictures.
  std::vector<uint8_t> other = pixels;
  other[77] = 0;
  LmImage third;
  third.InitFromRecord(Map(3, 100, 50, 3, other.data()), 0, 0, 1, nullptr, nullptr);
  EXPECT_EQ(third.cacheIndex(), -1);
  PixelMapRecord wider = Map(3, 100, 50, 3, pixels.data());
  wider.rowBytes = 304;
  std::vector<uint8_t> padded(304 * 50, 0x40);
  wider.baseAddr = padded.data();
  LmImage fourth;
  fourth.InitFromRecord(wider, 0, 0, 1, nullptr, nullptr);
  EXPECT_EQ(fourth.cacheIndex(), -1);
  EXPECT_EQ(CachedImageCount(), 1u);
  // The same pixels with another colour table are another picture too.
  std::vector<uint8_t> table(768, 9);
  LmImage fifth;
  fifth.InitFromRecord(Map(3, 100, 50, 3, pixels.data()), 0, 0, 1, table.data(), nullptr);
  EXPECT_EQ(fifth.cacheIndex(), -1);
  // Of two cached pictures of one size and layout, a twin finds its own.
  third.CacheImage();
  std::vector<uint8_t> otherAgain = other;
  LmImage sixth;
  sixth.InitFromRecord(Map(3, 100, 50, 3, otherAgain.data()), 5, 5, 1, nullptr, nullptr);
  EXPECT_EQ(sixth.cacheIndex(), 1);
}

TEST_F(ImageCacheTest, IndexedAndGreyPixelsBecomeRgbThroughTheTable) {
  std::vector<uint8_t> table(768);
  for (int i = 0; i < 768; ++i) table[i] = static_cast<uint8_t>(i % 256 + i / 256);
  const uint8_t indexes[4] = {5, 0, 255, 5};
  LmImage indexed;
  ASSERT_EQ(indexed.InitFromRecord(Map(2, 2, 2, 1, indexes), 0, 0, 1, table.data(), nullptr), 1);
  ASSERT_EQ(indexed.ConvertMode(3), 1);
  EXPECT_EQ(indexed.descriptor().mode, 3);
  EXPECT_EQ(indexed.descriptor().rowBytes, 6);
  EXPECT_EQ(indexed.byteSize(), 12u);
  const uint8_t* rgb = indexed.LockPixels();
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{table[5], table[261], table[517]}));
  EXPECT_EQ(rgb[6], table[255]);
  indexed.UnlockPixels();

  const uint8_t grey[2] = {17, 200};
  LmImage g;
  ASSERT_EQ(g.InitFromRecord(Map(1, 2, 1, 1, grey), 0, 0, 1, nullptr, nullptr), 1);
  ASSERT_EQ(g.ConvertMode(3), 1);
  const uint8_t* p = g.LockPixels();
  EXPECT_EQ(std::vector<uint8_t>(p, p + 6), (std::vector<uint8_t>{17, 17, 17, 200, 200, 200}));
  EXPECT_EQ(g.ConvertMode(7), 0);
}

TEST_F(ImageCacheTest, AtMost256ColoursFit) {
  for (int colours : {1, 256, 257}) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 300; ++i) {
      const int c = i % colours;
      pixels.insert(pixels.end(), {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8), 3});
    }
    LmImage image;
    image.InitFromRecord(Map(3, 300, 1, 3, pixels.data()), 0, 0, 1, nullptr, nullptr);
    EXPECT_EQ(image.FitsIn256Colors(), colours <= 256 ? 1 : 0) << colours;
  }
}

TEST_F(ImageCacheTest, WithoutTheImageSuiteTheFileIsNotLeftAndTheReasonRecorded) {
  const uint8_t pixels[3] = {1, 2, 3};
  LmImage image;
  image.InitFromRecord(Map(3, 1, 1, 3, pixels), 0, 0, 1, nullptr, nullptr);
  EXPECT_EQ(image.ExportFormat2(Spec("a.gif"), nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.gif"));
  const char* text = nullptr;
  EXPECT_EQ(GetError(1, &text), kErrorNoSuite);
  EXPECT_STREQ(text, "LMRasterPortSuite");
  EXPECT_EQ(image.EncodeToMemory(nullptr), 0);
}

TEST_F(ImageCacheTest, ImagesAreWrittenThroughTheSuiteInRgbOrGrey) {
  PublishSuite();
  std::vector<uint8_t> table(768, 0);
  table[3] = 250;
  const uint8_t indexes[2] = {3, 3};
  int32_t settings[kImageSettingWords] = {};
  settings[2] = 90;
  LmImage indexed;
  indexed.InitFromRecord(Map(2, 2, 1, 1, indexes), 0, 0, 1, table.data(), nullptr);
  ASSERT_EQ(indexed.ExportFormat2(Spec("a.gif"), settings), 1);
  EXPECT_EQ(gCalls.format, kImageFormatGif);
  EXPECT_EQ(gCalls.tag, kImageOptionsTag);
  EXPECT_EQ(gCalls.settingWord4, 90);
  EXPECT_EQ(gCalls.flags, static_cast<int32_t>(kImageIoWriteFile));
  EXPECT_EQ(gCalls.mode, 3);
  EXPECT_EQ(gCalls.firstPixels, (std::vector<uint8_t>{250, 0, 0}));
  EXPECT_EQ(lm::testing::ReadText(folder.path() / "a.gif"), "GIF");

  const uint8_t grey[3] = {9, 9, 0};
  LmImage g;
  g.InitFromRecord(Map(1, 2, 1, 1, grey), 0, 0, 1, nullptr, nullptr);
  ASSERT_EQ(g.ExportFormat1(Spec("b.jpg"), settings), 1);
  EXPECT_EQ(gCalls.format, kImageFormatJpeg);
  EXPECT_EQ(gCalls.mode, 1);

  ASSERT_EQ(g.EncodeToMemory(settings), 1);
  EXPECT_EQ(gCalls.flags, static_cast<int32_t>(kImageIoWriteMemory));
  EXPECT_EQ(g.encoded(), 1);
  EXPECT_EQ(g.byteSize(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.LockPixels()), 4), "JPEG");

  gCalls.status = -108;
  LmImage failing;
  failing.InitFromRecord(Map(1, 2, 1, 1, grey), 0, 0, 1, nullptr, nullptr);
  EXPECT_EQ(failing.ExportFormat1(Spec("c.jpg"), settings), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "c.jpg"));
}

TEST_F(ImageCacheTest, AStoredImageFileIsWrittenAsItIsAndMatchedByItsRecord) {
  std::vector<int32_t> record(ObjectImage::kRecordWords, 0);
  const std::string gif = "GIF89a-stored-bytes";
  record[0] = 11;
  record[1] = static_cast<int32_t>(gif.size());
  record[22] = 64;
  record[23] = 32;
  record[25] = 4;
  const int32_t bounds[4] = {10, 20, 42, 84};
  ObjectImage image;
  ASSERT_EQ(image.InitFromHost(record.data(), reinterpret_cast<const uint8_t*>(gif.data()), bounds), 1);
  EXPECT_EQ(image.IsEncodedData(), 1);
  EXPECT_EQ(image.width(), 64);
  int32_t fixed[4];
  image.BoundsFixed(fixed);
  EXPECT_EQ(fixed[0], 10 << 16);
  EXPECT_EQ(fixed[3], 84 << 16);
  ASSERT_EQ(image.WriteRawData(Spec("anim.gif")), 1);
  EXPECT_EQ(lm::testing::ReadText(folder.path() / "anim.gif"), gif);
  image.CacheImage();

  ObjectImage again;
  again.InitFromHost(record.data(), reinterpret_cast<const uint8_t*>(gif.data()), bounds);
  EXPECT_EQ(again.cacheIndex(), 0);
  // A pixel image is never the twin of a stored file.
  std::vector<uint8_t> pixels(64 * 32 * 3, 0);
  LmImage plain;
  plain.InitFromRecord(Map(3, 64, 32, 3, pixels.data()), 0, 0, 1, nullptr, nullptr);
  EXPECT_EQ(plain.cacheIndex(), -1);
}

TEST(ColorKindTest, ModelCodesGiveTheirKind) {
  EXPECT_EQ(ColorSpaceToMode(FourCC("rgb ")), 1);
  EXPECT_EQ(ColorSpaceToMode(FourCC("toyo")), 2);
  EXPECT_EQ(ColorSpaceToMode(FourCC("pton")), 3);
  EXPECT_EQ(ColorSpaceToMode(FourCC("gray")), 4);
  EXPECT_EQ(ColorSpaceToMode(FourCC("hsvc")), 1);
}

}  // namespace
}  // namespace lm::exportkit
