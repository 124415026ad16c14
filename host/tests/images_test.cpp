// Image documents through ImageDocService and its suite, tagged data,
// offscreens, the accelerator and what each owner holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/images.h"
#include "host/memory.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "sdk/services/paint_session.h"

namespace {

using lm::Channel;
using lm::ImageDoc;
using lm::Rect32;

class ImagesTest : public ::testing::Test {
 protected:
  const lm::ImageDocService& ids() { return *host_.services().imageDoc; }
  const lm::ChannelService& cs() { return *host_.services().channel; }
  lm::HostProcs& procs() { return host_.procs(); }
  ImageDoc* New(int16_t mode, int32_t rows, int32_t columns) {
    ImageDoc* image = nullptr;
    EXPECT_EQ(ids().NewImageDoc(mode, rows, columns, &image), 0);
    return image;
  }
  Channel* ChannelOf(const ImageDoc* image, int16_t index) {
    Channel* channel = nullptr;
    EXPECT_EQ(ids().GetImageChannel(image, index, &channel), 0);
    return channel;
  }
  void Fill(const ImageDoc* image, int16_t index, const Rect32& r, uint8_t value) {
    std::vector<uint8_t> bytes(size_t((r.bottom - r.top) * (r.right - r.left)), value);
    ASSERT_EQ(cs().WriteChannelRect(ChannelOf(image, index), &r, bytes.data(), r.right - r.left, 1), 0);
  }

  lm::host::Host host_;
};

TEST_F(ImagesTest, EveryModeHasItsChannels) {
  struct Case {
    int16_t mode;
    int16_t channels;
    int16_t depth;
  };
  const Case cases[] = {{0, 1, 1}, {1, 1, 8}, {2, 1, 8}, {3, 3, 8}, {4, 4, 8},  {5, 3, 8},
                        {6, 3, 8}, {7, 1, 8}, {8, 1, 8}, {9, 3, 8}, {10, 2, 8}, {11, 6, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(procs().GetModeChannelCount(c.mode), c.channels);
    ImageDoc* image = New(c.mode, 130, 300);
    ASSERT_NE(image, nullptr);
    int16_t mode = -1, count = 0, depth = 0;
    int32_t width = 0, height = 0;
    ASSERT_EQ(ids().GetImageMode(image, &mode), 0);
    ASSERT_EQ(ids().GetChannelCount(image, &count), 0);
    ASSERT_EQ(ids().GetBitDepth(image, &depth), 0);
    ASSERT_EQ(ids().GetImageWidth(image, &width), 0);
    ASSERT_EQ(ids().GetImageHeight(image, &height), 0);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(count, c.channels);
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 130);
    EXPECT_EQ(image->bounds, (Rect32{0, 0, 130, 300}));
    EXPECT_EQ(image->colorTable != nullptr, c.mode == 2 || c.mode == 8);
    for (int16_t i = 0; i < count; ++i) {
      Channel* channel = ChannelOf(image, i);
      EXPECT_EQ(channel, image->channels[i].channel);
      EXPECT_EQ(cs().GetChannelDepth(channel), c.depth);
      EXPECT_EQ(cs().GetTileCount(channel), 6);
      uint32_t id = 0;
      ASSERT_EQ(ids().GetChannelId(image, i, &id), 0);
      EXPECT_EQ(id, uint32_t(i + 1));
    }
    Channel* none = nullptr;
    EXPECT_EQ(ids().GetImageChannel(image, count, &none), lm::kImageBadArgument);
    EXPECT_EQ(ids().DisposeImageDoc(image), 0);
  }
  EXPECT_EQ(procs().GetModeChannelCount(12), 0);
  ImageDoc* image = reinterpret_cast<ImageDoc*>(1);
  EXPECT_EQ(ids().NewImageDoc(12, 1, 1, &image), lm::kImageBadMode);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(ids().NewImageDoc(3, 0, 1, &image), lm::kImageBadArgument);
  EXPECT_TRUE(host_.images().Usage(lm::host::kHostOwner).empty()) << "disposal frees the channels";
}

TEST_F(ImagesTest, MaskResolutionsNamesAndAddedChannels) {
  ImageDoc* image = nullptr;
  ASSERT_EQ(ids().NewImageDocEx(3, 20, 30, 1, &image), 0);
  int16_t count = 0;
  ASSERT_EQ(ids().GetChannelCount(image, &count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(image->imageFlags & lm::kImageHasTransparency, lm::kImageHasTransparency);
  EXPECT_EQ(image->lastIsTransparency, -1);

  lm::Fixed ppi = 0;
  ASSERT_EQ(ids().GetHorizontalResolution(image, &ppi), 0);
  EXPECT_EQ(ppi, 72 << 16);
  ASSERT_EQ(ids().SetHorizontalResolution(image, 0x012C8000), 0);  // 300.5
  ASSERT_EQ(ids().SetVerticalResolution(image, 150 << 16), 0);
  ASSERT_EQ(ids().SetThirdResolution(image, 96 << 16), 0);
  EXPECT_EQ(ids().SetVerticalResolution(image, 0), lm::kImageBadArgument);
  ASSERT_EQ(ids().GetHorizontalResolution(image, &ppi), 0);
  EXPECT_EQ(ppi, 0x012C8000);
  ASSERT_EQ(ids().GetVerticalResolution(image, &ppi), 0);
  EXPECT_EQ(ppi, 150 << 16);
  ASSERT_EQ(ids().GetThirdResolution(image, &ppi), 0);
  EXPECT_EQ(ppi, 96 << 16);

  ASSERT_EQ(ids().SetImageDocName(image, "photo.tif"), 0);
  char name[8];
  ASSERT_EQ(ids().GetImageDocName(image, name, sizeof name), 0);
  EXPECT_STREQ(name, "photo.t") << "cut to the buffer";

  const std::string longName(100, 'x');
  ASSERT_EQ(ids().SetChannelName(image, 3, longName.c_str()), 0);
  char channelName[lm::kChannelNameLength];
  ASSERT_EQ(ids().GetChannelName(image, 3, channelName), 0);
  EXPECT_EQ(std::string(channelName), std::string(63, 'x'));

  image->channels[3].overlayRed = 255;
  image->channels[3].overlayOpacity = 128;
  image->channels[3].showsMaskedAreas = 1;
  lm::ChannelColor color{};
  ASSERT_EQ(ids().GetChannelColor(image, 3, &color), 0);
  EXPECT_EQ(color.colorSpace, 0);
  EXPECT_EQ(color.components[0], 65535);
  EXPECT_EQ(color.components[1], 0);
  EXPECT_EQ(color.opacity, 50);
  EXPECT_EQ(color.kind, 1);

  Channel* added = nullptr;
  ASSERT_EQ(ids().AddChannel(image, &added), 0);
  ASSERT_EQ(ids().GetChannelCount(image, &count), 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(cs().GetChannelDataSize(added), 20);
  EXPECT_EQ(cs().GetChannelRowBytes(added), 30);
  uint32_t id = 0;
  ASSERT_EQ(ids().GetChannelId(image, 4, &id), 0);
  EXPECT_EQ(id, 5u);
  EXPECT_EQ(image->nextChannelNumber, 6u);
  EXPECT_EQ(ids().DisposeImageDoc(image), 0);
  EXPECT_EQ(ids().DisposeImageDoc(image), lm::kImageBadArgument);
  int16_t mode = 0;
  EXPECT_EQ(ids().GetImageMode(image, &mode), lm::kImageBadArgument);
}

TEST_F(ImagesTest, TaggedDataRoundTrip) {
  const uint32_t owner = lm::FourCC("QZX5"), exif = lm::FourCC("EXIF");
  lm::TaggedDataList* list = procs().NewTaggedDataList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(procs().HasTaggedData(list, owner, exif, 1), 0);
  EXPECT_EQ(procs().GetTaggedDataSize(list, owner, exif, 1), 0u);

  std::vector<uint8_t> block(300);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 13);
  ASSERT_EQ(procs().SetTaggedData(list, owner, exif, 1, block.data(), uint32_t(block.size())), 0);
  block[0] = 0xAA;  // the list keeps its own copy
  const uint8_t other[3] = {1, 2, 3};
  ASSERT_EQ(procs().SetTaggedData(list, owner, exif, 2, other, 3), 0);
  ASSERT_EQ(procs().SetTaggedData(list, owner, lm::FourCC("XMP "), 1, other, 3), 0);

  EXPECT_NE(procs().HasTaggedData(list, owner, exif, 1), 0);
  ASSERT_EQ(procs().GetTaggedDataSize(list, owner, exif, 1), 300u);
  std::vector<uint8_t> back(300);
  ASSERT_EQ(procs().GetTaggedData(list, owner, exif, 1, back.data()), 0);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[299], uint8_t(299 * 13));

  // Storing under a key again replaces the entry.
  ASSERT_EQ(procs().SetTaggedData(list, owner, exif, 1, other, 2), 0);
  EXPECT_EQ(procs().GetTaggedDataSize(list, owner, exif, 1), 2u);
  EXPECT_EQ(procs().GetTaggedData(list, owner, exif, 9, back.data()), lm::kImageNotFound);
  EXPECT_EQ(procs().RemoveTaggedData(list, owner, exif, 2), 0);
  EXPECT_EQ(procs().HasTaggedData(list, owner, exif, 2), 0);
  EXPECT_EQ(procs().RemoveTaggedData(list, owner, exif, 2), lm::kImageNotFound);

  // A list set into an image is found through it and goes with it.
  ImageDoc* image = New(3, 2, 2);
  EXPECT_EQ(procs().FindImageData(image, owner, exif, 1), 0);
  image->taggedData = list;
  EXPECT_NE(procs().FindImageData(image, owner, exif, 1), 0);
  EXPECT_EQ(procs().FindImageData(image, owner, exif, 2), 0);
  EXPECT_EQ(host_.images().Usage(lm::host::kHostOwner).taggedLists, 1u);
  ASSERT_EQ(ids().DisposeImageDoc(image), 0);
  EXPECT_EQ(host_.images().Usage(lm::host::kHostOwner).taggedLists, 0u);
  EXPECT_EQ(procs().HasTaggedData(list, owner, exif, 1), 0) << "a disposed list is no longer reached";
  EXPECT_EQ(procs().SetTaggedData(list, owner, exif, 1, other, 1), lm::kImageBadArgument);
}

TEST_F(ImagesTest, DuplicateKeepsEverything) {
  ImageDoc* image = nullptr;
  ASSERT_EQ(ids().NewImageDocEx(2, 130, 300, 1, &image), 0);
  Fill(image, 0, {100, 250, 130, 300}, 7);
  Fill(image, 1, {0, 0, 1, 1}, 200);
  image->colorTable[7] = 10, image->colorTable[256 + 7] = 20, image->colorTable[512 + 7] = 30;
  ASSERT_EQ(ids().SetImageDocName(image, "indexed"), 0);
  ASSERT_EQ(ids().SetVerticalResolution(image, 300 << 16), 0);
  ASSERT_EQ(ids().SetChannelName(image, 1, "Alpha 1"), 0);
  image->channels[1].overlayGreen = 77;
  image->taggedData = procs().NewTaggedDataList();
  const char text[] = "camera";
  ASSERT_EQ(procs().SetTaggedData(image->taggedData, 1, 2, 3, text, sizeof text), 0);

  ImageDoc* copy = nullptr;
  ASSERT_EQ(ids().DuplicateImageDoc(image, &copy), 0);
  ASSERT_NE(copy, image);
  EXPECT_EQ(copy->mode, 2);
  EXPECT_EQ(copy->channelCount, 2);
  EXPECT_EQ(copy->imageFlags, image->imageFlags);
  EXPECT_EQ(copy->verticalResolution, 300 << 16);
  EXPECT_EQ(copy->nextChannelNumber, image->nextChannelNumber);
  char name[32];
  ASSERT_EQ(ids().GetImageDocName(copy, name, sizeof name), 0);
  EXPECT_STREQ(name, "indexed");
  EXPECT_STREQ(copy->channels[1].name, "Alpha 1");
  EXPECT_EQ(copy->channels[1].overlayGreen, 77);
  for (int16_t i = 0; i < 2; ++i) {
    Channel* from = ChannelOf(image, i);
    Channel* to = ChannelOf(copy, i);
    ASSERT_NE(from, to);
    for (int32_t t = 1; t <= 6; ++t) EXPECT_EQ(cs().PrepareTile(to, t, 1), cs().PrepareTile(from, t, 1));
  }
  ASSERT_NE(copy->colorTable, image->colorTable);
  EXPECT_EQ(std::memcmp(copy->colorTable, image->colorTable, lm::kColorTableSize), 0);
  ASSERT_NE(copy->taggedData, image->taggedData);
  char back[sizeof text] = {};
  ASSERT_EQ(procs().GetTaggedData(copy->taggedData, 1, 2, 3, back), 0);
  EXPECT_STREQ(back, "camera");

  // The copy is independent: changing and disposing the original leaves it whole.
  Fill(image, 0, {100, 250, 130, 300}, 9);
  image->colorTable[7] = 0;
  ASSERT_EQ(ids().DisposeImageDoc(image), 0);
  lm::ColorRecord color{};
  ASSERT_EQ(ids().GetPixelColor(copy, 299, 129, &color), 0);
  EXPECT_EQ(color.model, lm::FourCC("rgb "));
  EXPECT_EQ(color.components[0], 10 * 257);
  EXPECT_EQ(color.components[1], 20 * 257);
  EXPECT_EQ(color.components[2], 30 * 257);
  EXPECT_EQ(ids().DisposeImageDoc(copy), 0);
  EXPECT_TRUE(host_.images().Usage(lm::host::kHostOwner).empty());
  EXPECT_EQ(host_.memory().Usage(lm::host::kHostOwner).blocks, 0u) << "colour tables freed";
}

TEST_F(ImagesTest, PixelColorsByMode) {
  ImageDoc* cmyk = New(4, 2, 2);
  Fill(cmyk, 0, {0, 0, 2, 2}, 255);  // no cyan
  Fill(cmyk, 3, {1, 1, 2, 2}, 0);    // full black at (h 1, v 1)
  lm::ColorRecord color{};
  ASSERT_EQ(ids().GetPixelColor(cmyk, 1, 1, &color), 0);
  EXPECT_EQ(color.model, lm::FourCC("cmyk"));
  EXPECT_EQ(color.components[0], 0);
  EXPECT_EQ(color.components[1], 65535) << "an empty channel byte 0 is full ink";
  EXPECT_EQ(color.components[3], 65535);
  EXPECT_EQ(ids().GetPixelColor(cmyk, 2, 0, &color), lm::kImageBadArgument);

  ImageDoc* bitmap = New(0, 1, 9);
  const uint8_t row[2] = {0x00, 0x80};
  const Rect32 r{0, 0, 1, 9};
  ASSERT_EQ(cs().WriteBitmapRect(ChannelOf(bitmap, 0), &r, row, 2, 0), 0);
  ASSERT_EQ(ids().GetPixelColor(bitmap, 8, 0, &color), 0);
  EXPECT_EQ(color.components[0], 0) << "a set bit is black";
  ASSERT_EQ(ids().GetPixelColor(bitmap, 7, 0, &color), 0);
  EXPECT_EQ(color.components[0], 65535);
}

TEST_F(ImagesTest, ServicesAreTheSuites) {
  struct Case {
    const char* name;
    int32_t version;
    void* table;
  };
  const Case cases[] = {{"ImageDoc Suite", 1, host_.services().imageDoc},
                        {"QZX Channel Suite", 1, host_.services().channel},
                        {"Image Mode Suite", 2, host_.services().imageMode}};
  for (const Case& c : cases) {
    void* table = nullptr;
    ASSERT_EQ(host_.broker().Acquire(c.name, c.version, &table), lm::kSuiteOk) << c.name;
    EXPECT_EQ(table, c.table) << c.name;
    EXPECT_EQ(host_.broker().Release(c.name, c.version), lm::kSuiteOk);
  }
  void* table = nullptr;
  EXPECT_NE(host_.broker().Acquire("Image Mode Suite", 1, &table), lm::kSuiteOk);
}

TEST_F(ImagesTest, AcceleratorDoesNothing) {
  const lm::AcceleratorService& accelerator = *host_.services().accelerator;
  uint8_t source[4] = {1, 2, 3, 4}, destination[4] = {};
  EXPECT_EQ(accelerator.SolarizePixels(1, 4, source, 4, destination, 4), 0);
  EXPECT_EQ(accelerator.SharpenPixels(1, 4, source, 4, destination, 4), 0);
  EXPECT_EQ(accelerator.CopyPixelRows(1, 4, source, 4, destination, 4), 0);
  EXPECT_EQ(destination[0], 0) << "the caller's own code does the work";
}

TEST_F(ImagesTest, TheDocumentViewsWindowIsTheMainOneWhileADocumentIsOpen) {
  EXPECT_EQ(procs().GetDocumentViewWindow(), nullptr);
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const auto view = static_cast<platform::HWND>(procs().GetDocumentViewWindow());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, procs().GetMainWindow());
  platform::POINT point{5, 7};
  EXPECT_TRUE(platform::ClientToScreen(view, &point));
}

TEST_F(ImagesTest, OneBitMapsInvertAWindowTwiceBackToWhatItWas) {
  lm::Offscreen* offscreen = nullptr;
  const lm::FixedRect bounds{0, 0, 3 << 16, 40 << 16};
  ASSERT_EQ(procs().NewOffscreen(&bounds, &offscreen, 0, 1), 0);
  lm::OffscreenPixMap* map = procs().GetOffscreenPixMap(offscreen);
  EXPECT_EQ(procs().GetPixMapRowBytes(map), 8) << "40 bits in whole 32-bit words";
  uint8_t* bits = procs().GetPixMapBaseAddress(map);
  bits[8] = 0x81;  // row 1: its first and eighth pixels
  const platform::HWND window = procs().GetMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(procs().GetMainWindow(), window) << "one main window";
  const platform::HDC dc = platform::GetDC(window);
  const platform::COLORREF before = platform::GetPixel(dc, 10, 21);
  const Rect32 source{0, 0, 3, 40}, destination{20, 10, 23, 50};
  ASSERT_EQ(procs().InvertPixMapOnDC(dc, map, &source, &destination), 0);
  EXPECT_EQ(platform::GetPixel(dc, 10, 21), before ^ 0xFFFFFFu);
  EXPECT_EQ(platform::GetPixel(dc, 17, 21), platform::GetPixel(dc, 10, 21));
  EXPECT_EQ(platform::GetPixel(dc, 11, 21), before) << "clear bits leave the window alone";
  ASSERT_EQ(procs().InvertPixMapOnDC(dc, map, &source, &destination), 0);
  EXPECT_EQ(platform::GetPixel(dc, 10, 21), before);
  // Rectangles of two sizes, or a map of more than one bit, are refused.
  const Rect32 wider{20, 10, 23, 51};
  EXPECT_EQ(procs().InvertPixMapOnDC(dc, map, &source, &wider), lm::kImageBadArgument);
  lm::Offscreen* colour = nullptr;
  ASSERT_EQ(procs().NewOffscreen(&bounds, &colour, 0, 8), 0);
  EXPECT_EQ(procs().InvertPixMapOnDC(dc, procs().GetOffscreenPixMap(colour), &source, &destination),
            lm::kImageBadArgument);
  platform::ReleaseDC(window, dc);
  procs().DisposeOffscreen(colour);
  procs().DisposeOffscreen(offscreen);
}

TEST_F(ImagesTest, OffscreensAndTheHostPalette) {
  lm::Offscreen* offscreen = nullptr;
  const lm::FixedRect bounds{0x8000, 10 << 16, (5 << 16) + 1, 13 << 16};  // 0.5, 10, 5.00002, 13
  ASSERT_EQ(procs().NewOffscreen(&bounds, &offscreen, 0, 24), 0);
  lm::OffscreenPixMap* map = procs().GetOffscreenPixMap(offscreen);
  ASSERT_NE(map, nullptr);
  Rect32 r{};
  procs().GetPixMapBounds(map, &r);
  EXPECT_EQ(r, (Rect32{0, 10, 6, 13})) << "outwards to whole pixels";
  EXPECT_EQ(procs().GetPixMapWidth(map), 3);
  EXPECT_EQ(procs().GetPixMapHeight(map), 6);
  EXPECT_EQ(procs().GetPixMapDepth(map), 24);
  EXPECT_EQ(procs().GetPixMapRowBytes(map), 12) << "9 bytes rounded up to whole words";
  uint8_t* pixels = procs().GetPixMapBaseAddress(map);
  ASSERT_NE(pixels, nullptr);
  pixels[12 * 6 - 1] = 1;  // the last byte is the map's
  EXPECT_EQ(host_.images().Usage(lm::host::kHostOwner).offscreens, 1u);
  procs().DisposeOffscreen(offscreen);
  EXPECT_EQ(procs().GetOffscreenPixMap(offscreen), nullptr);
  EXPECT_EQ(host_.images().Usage(lm::host::kHostOwner).offscreens, 0u);

  ASSERT_EQ(procs().NewOffscreen(&bounds, &offscreen, 1, 0), 0);
  EXPECT_EQ(procs().GetPixMapDepth(procs().GetOffscreenPixMap(offscreen)), 32) << "0 is the screen's depth";
  procs().DisposeOffscreen(offscreen);
  EXPECT_EQ(procs().NewOffscreen(&bounds, &offscreen, 0, 12), lm::kImageBadArgument);
  EXPECT_EQ(offscreen, nullptr);
  const lm::FixedRect empty{0, 0, 0, 5 << 16};
  EXPECT_EQ(procs().NewOffscreen(&empty, &offscreen, 0, 8), lm::kImageBadArgument);

  uint8_t quads[256 * 4];
  ASSERT_EQ(procs().GetHostPalette(quads, 256), 256);
  // Blue, green, red, 0: entry 0 black, 5 pure blue, 215 white, greys after the cube.
  EXPECT_EQ(std::vector<uint8_t>(quads, quads + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(quads + 20, quads + 24), (std::vector<uint8_t>{255, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(quads + 180 * 4, quads + 181 * 4), (std::vector<uint8_t>{0, 0, 255, 0}));
  EXPECT_EQ(std::vector<uint8_t>(quads + 215 * 4, quads + 216 * 4), (std::vector<uint8_t>{255, 255, 255, 0}));
  for (int i = 216; i < 256; ++i) {
    EXPECT_EQ(quads[i * 4], quads[i * 4 + 1]);
    EXPECT_GT(quads[i * 4], quads[(i - 1) * 4] * (i > 216));
    EXPECT_NE(quads[i * 4] % 51, 0) << "not already in the cube";
  }
  EXPECT_EQ(procs().GetHostPalette(quads, 3), 3);
}

}  // namespace

namespace {

TEST_F(ImagesTest, TheEditingRecordFollowsTheImageAndKeepsItsFlags) {
  ImageDoc* image = New(lm::kModeRGB, 4, 4);
  lm::ImageRecord* record = procs().GetImageRecord(image);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->mode, lm::kModeRGB);
  EXPECT_EQ(record->colorChannels, 3);
  EXPECT_EQ(record->document, image);
  EXPECT_EQ(record->channels[0].target, 1);
  EXPECT_EQ(record->channels[2].shown, 1);
  record->channels[1].target = 0;
  EXPECT_EQ(procs().GetImageRecord(image)->channels[1].target, 0);  // kept for the image's life
  int stack = 0;
  EXPECT_EQ(procs().GetImageRecord(reinterpret_cast<ImageDoc*>(&stack)), nullptr);
  // The paint editing session counts the image's channels.
  lm::SuiteBroker* broker = nullptr;
  ASSERT_EQ(procs().GetSuiteBroker(&broker), 0);
  void* table = nullptr;
  ASSERT_EQ(broker->AcquireSuite(lm::kPESessionSuiteName, 1, &table), 0);
  EXPECT_EQ(static_cast<lm::PESessionSuite*>(table)->GetChannelCount(image), 3);
  EXPECT_EQ(static_cast<lm::PESessionSuite*>(table)->GetChannelCount(nullptr), 0);
  broker->ReleaseSuite(lm::kPESessionSuiteName, 1);
  ids().DisposeImageDoc(image);
}

}  // namespace
