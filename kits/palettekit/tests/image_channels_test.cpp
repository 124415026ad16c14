// Image channel functions on the stand-in host's tiled channels: rectangles
// across tile edges match the host's own reading, pixel maps become image
// documents (and back) or are refused before anything is made, single
// pixels read at every edge, and the checkerboard fills transparent pixels.
#include "palettekit/image_channels.h"

#include <gtest/gtest.h>

#include <vector>

#include "palettekit_host.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"

namespace lm::palettekit {
namespace {

uint8_t Sample(int32_t r, int32_t c, int32_t p) { return uint8_t((r * 7 + c * 3 + p * 50) % 256); }

class ImageChannelsTest : public ::testing::Test {
 protected:
  ~ImageChannelsTest() override {
    for (ImageDoc* image : made) images().DisposeImageDoc(image);
  }
  ImageDocService& images() { return *on.host.services().imageDoc; }
  ChannelService& channels() { return *on.host.services().channel; }

  ImageDoc* Image(int16_t mode, int32_t rows, int32_t columns, bool withMask = false) {
    ImageDoc* image = nullptr;
    EXPECT_EQ(images().NewImageDocEx(mode, rows, columns, withMask ? 1 : 0, &image), 0);
    made.push_back(image);
    for (int16_t p = 0; p < image->channelCount; ++p) {
      std::vector<uint8_t> plane;
      for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) plane.push_back(Sample(r, c, p));
      const Rect32 all{0, 0, rows, columns};
      channels().WriteChannelRect(image->channels[p].channel, &all, plane.data(), columns, 1);
    }
    return image;
  }

  std::vector<uint8_t> HostReads(const ImageDoc& image, int16_t p, Rect32 rect) {
    std::vector<uint8_t> out(size_t(rect.bottom - rect.top) * size_t(rect.right - rect.left));
    channels().ReadChannelRect(image.channels[p].channel, &rect, out.data(), rect.right - rect.left, 1);
    return out;
  }

  OnHost on;
  std::vector<ImageDoc*> made;
};

TEST_F(ImageChannelsTest, RectanglesAcrossTilesCopyOutAndIn) {
  ImageDoc* image = Image(kModeGray, 300, 310);
  Channel* channel = image->channels[0].channel;
  // Columns 100 to 300 cross the tile edges at 128 and 256, rows the one at 128.
  std::vector<uint8_t> buffer(200 * 210);
  ASSERT_EQ(CopyChannelRect(channel, 50, 100, 260, 300, buffer.data(), ChannelCopy::kOut), 0);
  EXPECT_EQ(buffer, HostReads(*image, 0, {50, 100, 260, 300}));

  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(i % 251);
  ASSERT_EQ(CopyChannelRect(channel, 50, 100, 260, 300, buffer.data(), ChannelCopy::kIn), 0);
  EXPECT_EQ(HostReads(*image, 0, {50, 100, 260, 300}), buffer);
  // The pixels around the rectangle are as they were.
  EXPECT_EQ(HostReads(*image, 0, {49, 100, 50, 300}), HostReads(*Image(kModeGray, 300, 310), 0, {49, 100, 50, 300}));
}

TEST_F(ImageChannelsTest, PixelMapsBecomeImagesOrAreRefusedBeforeAnything) {
  // A 4 x 3 RGB map inside a 6 x 5 block, interleaved, bounds at (1, 2).
  std::vector<uint8_t> block(5 * 6 * 3);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
  std::vector<uint8_t> maskBlock(5 * 6 * 3);
  for (size_t i = 0; i < maskBlock.size(); ++i) maskBlock[i] = uint8_t(200 + i);
  const PixelMap rgb{1, {1, 2, 4, 6}, kModeRGB, 18, 3, 1, block.data(), {}};
  const PixelMap mask{1, {}, kModeGray, 0, 0, 0, maskBlock.data(), {}};

  ImageDoc* image = nullptr;
  ASSERT_EQ(ImageDocFromPixelMap(rgb, block.size(), &mask, maskBlock.size(), &image, true, false), 0);
  made.push_back(image);
  ASSERT_EQ(image->channelCount, 4);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->horizontalResolution, 72 << 16);
  // Pixel (row 0, column 0) of the bounds is block pixel (1, 2).
  EXPECT_EQ(HostReads(*image, 0, {0, 0, 1, 2}), (std::vector<uint8_t>{24, 27}));
  EXPECT_EQ(HostReads(*image, 2, {2, 3, 3, 4}), (std::vector<uint8_t>{3 * 18 + 5 * 3 + 2}));
  // The mask is read with the image's row and column bytes.
  EXPECT_EQ(HostReads(*image, 3, {0, 0, 1, 1}), (std::vector<uint8_t>{200 + 1 * 18 + 2 * 3}));

  // With the base at the bounds, the block's first pixel is the image's.
  ASSERT_EQ(ImageDocFromPixelMap(rgb, block.size(), nullptr, 0, &image, false, true), 0);
  made.push_back(image);
  EXPECT_EQ(HostReads(*image, 1, {0, 0, 1, 1}), (std::vector<uint8_t>{1}));

  // Refusals leave nothing made: an indexed map, rows past the block, a mask past its block.
  struct Case {
    const char* name;
    PixelMap map;
    size_t bytes;
    bool withMask;
    size_t maskBytes;
    int32_t status;
  };
  PixelMap indexed = rgb;
  indexed.imageMode = kModeIndexed;
  PixelMap longRows = rgb;
  longRows.rowBytes = 30;
  const Case cases[] = {
      {"indexed", indexed, block.size(), false, 0, 1},
      {"rows past the block", longRows, block.size(), false, 0, -50},
      // The map's last byte is block byte 3 x 18 + 5 x 3 + 2 = 71.
      {"block too small", rgb, 71, false, 0, -50},
      {"mask past its block", rgb, block.size(), true, 69, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDoc* none = reinterpret_cast<ImageDoc*>(&block);
    EXPECT_EQ(ImageDocFromPixelMap(c.map, c.bytes, &mask, c.maskBytes, &none, c.withMask, false), c.status);
    EXPECT_EQ(none, nullptr);
  }
}

TEST_F(ImageChannelsTest, AnImageBecomesAnInterleavedMap) {
  ImageDoc* image = Image(kModeRGB, 5, 140);
  PixelMap map{};
  ASSERT_EQ(PixelMapFromImageDoc(&map, image), 0);
  EXPECT_EQ(map.bounds.bottom, 5);
  EXPECT_EQ(map.bounds.right, 140);
  const auto* base = static_cast<const uint8_t*>(map.baseAddr);
  for (int32_t p = 0; p < 3; ++p) {
    EXPECT_EQ(base[p], Sample(0, 0, p));
    EXPECT_EQ(base[4 * map.rowBytes + 139 * 3 + p], Sample(4, 139, p));
  }
  on.host.procs().FreeMemBlock(map.baseAddr);
}

TEST_F(ImageChannelsTest, SinglePixelsReadAtEveryEdge) {
  ImageDoc* rgb = Image(kModeRGB, 4, 6);
  struct Case {
    int32_t x, y, status;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{5, 3, 0}, Case{6, 0, -1}, Case{0, 4, -1}, Case{-1, 0, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    uint8_t r = 9, g = 9, b = 9;
    EXPECT_EQ(GetImageDocPixelRGB(rgb, c.x, c.y, &r, &g, &b), c.status);
    if (c.status == 0) {
      EXPECT_EQ((std::vector<int>{r, g, b}),
                (std::vector<int>{Sample(c.y, c.x, 0), Sample(c.y, c.x, 1), Sample(c.y, c.x, 2)}));
    } else {
      EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 0}));
    }
  }
  ImageDoc* indexed = Image(kModeIndexed, 2, 2);
  uint8_t table[768];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(i), table[256 + i] = uint8_t(255 - i), table[512 + i] = 7;
  images().SetColorTable(indexed, table);
  uint8_t r = 0, g = 0, b = 0;
  ASSERT_EQ(GetImageDocPixelRGB(indexed, 1, 1, &r, &g, &b), 0);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{Sample(1, 1, 0), 255 - Sample(1, 1, 0), 7}));

  const uint8_t eight[3] = {0, 128, 255};
  uint16_t sixteen[3];
  Rgb8ToRgb16(eight, sixteen);
  EXPECT_EQ((std::vector<int>{sixteen[0], sixteen[1], sixteen[2]}), (std::vector<int>{0, 32896, 65535}));
}

TEST_F(ImageChannelsTest, TheCheckerboardFillsOnlyTransparentPixels) {
  const uint8_t a[3] = {10, 20, 30}, b[3] = {200, 210, 220};
  // Without a transparency channel nothing changes.
  ImageDoc* plain = Image(kModeRGB, 20, 20);
  ASSERT_EQ(FillTransparentWithCheckerboard(plain, a, b), 0);
  EXPECT_EQ(HostReads(*plain, 0, {0, 0, 20, 20}), HostReads(*Image(kModeRGB, 20, 20), 0, {0, 0, 20, 20}));

  ImageDoc* image = Image(kModeRGB, 20, 140, true);
  std::vector<uint8_t> alpha(20 * 140, 255);
  alpha[0] = 0;               // (0, 0): an even square, colour B
  alpha[8] = 0;               // (0, 8): odd, colour A
  alpha[19 * 140 + 130] = 0;  // (19, 130) in the second tile: 16 + 2 even, colour B
  const Rect32 all{0, 0, 20, 140};
  channels().WriteChannelRect(image->channels[3].channel, &all, alpha.data(), 140, 1);
  ASSERT_EQ(FillTransparentWithCheckerboard(image, a, b), 0);
  for (int16_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    std::vector<uint8_t> want = HostReads(*Image(kModeRGB, 20, 140), p, all);
    want[0] = b[p], want[8] = a[p], want[19 * 140 + 130] = b[p];
    EXPECT_EQ(HostReads(*image, p, all), want);
  }
}

}  // namespace
}  // namespace lm::palettekit
