// The writer through the host's export module call: the bytes of each
// section, and what the reader makes of them again.
#include "psd_writer.h"
#include "psd_fixture.h"
#include "sdk/byte_order.h"

namespace {

// Walks a written file section by section.
struct Sections {
  explicit Sections(const std::vector<uint8_t>& bytes) : b(bytes) {
    channels = lm::LoadBE16(&b[12]);
    depth = lm::LoadBE16(&b[22]);
    mode = lm::LoadBE16(&b[24]);
    size_t at = 26;
    colourLength = lm::LoadBE32(&b[at]);
    at += 4 + colourLength;
    resourceLength = lm::LoadBE32(&b[at]);
    resources = at + 4;
    at += 4 + resourceLength;
    layerLength = lm::LoadBE32(&b[at]);
    layer = at + 4;
    at += 4 + layerLength;
    merged = at;
  }
  const std::vector<uint8_t>& b;
  uint16_t channels, depth, mode;
  uint32_t colourLength, resourceLength, layerLength;
  size_t resources, layer, merged;
};

class PsdWriterTest : public psdtest::PhotolayersTest {
 protected:
  lm::ImageDoc* NewImage(int16_t mode, int32_t rows, int32_t cols) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(images().NewImageDoc(mode, rows, cols, &image), 0);
    return image;
  }
  void Fill(lm::ImageDoc* image, int16_t channel, const std::vector<uint8_t>& pixels) {
    const lm::Rect32 rect{0, 0, image->height, image->width};
    ASSERT_EQ(channels().WriteChannelRect(image->channels[channel].channel, &rect, pixels.data(), image->width, 1), 0);
  }
};

TEST_F(PsdWriterTest, AnRgbImageWithoutTransparencyHasNoLayerAndOneResource) {
  lm::ImageDoc* image = NewImage(lm::kModeRGB, 2, 3);
  for (int16_t c = 0; c < 3; ++c) Fill(image, c, {uint8_t(c), 1, 2, 3, 4, 5});
  images().SetHorizontalResolution(image, 150 << 16);
  images().SetVerticalResolution(image, 150 << 16);
  int32_t status = -1;
  const std::vector<uint8_t> bytes = Export(image, "rgb.psd", &status);
  ASSERT_EQ(status, 0);
  const Sections s(bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "8BPS");
  EXPECT_EQ(s.channels, 3);
  EXPECT_EQ(s.depth, 8);
  EXPECT_EQ(s.mode, 3);
  EXPECT_EQ(s.resourceLength, 28u);
  EXPECT_EQ(lm::LoadBE16(&bytes[s.resources + 4]), 1005);
  EXPECT_EQ(lm::LoadBE32(&bytes[s.resources + 12]), 150u << 16);
  EXPECT_EQ(s.layerLength, 0u);
  EXPECT_EQ(lm::LoadBE16(&bytes[s.merged]), 0);
  ASSERT_EQ(bytes.size(), s.merged + 2 + 18);
  EXPECT_EQ(bytes[s.merged + 2 + 6], 1);  // green's first pixel
  EXPECT_EQ(bytes.back(), 5);

  // The reader gives the same pixels back.
  lm::ImageDoc* back = nullptr;
  ASSERT_EQ(Acquire(bytes, &back), 0);
  EXPECT_EQ(Row(back, 2, 1), (std::vector<uint8_t>{3, 4, 5}));
  EXPECT_EQ(back->horizontalResolution, 150 << 16);
  images().DisposeImageDoc(back);
  images().DisposeImageDoc(image);
}

TEST_F(PsdWriterTest, TransparencyIsWrittenAsOneLayerOverUnmattedColours) {
  lm::ImageDoc* image = NewImage(lm::kModeRGB, 1, 3);
  lm::Channel* alpha = nullptr;
  ASSERT_EQ(images().AddChannel(image, &alpha), 0);
  image->imageFlags |= lm::kImageHasTransparency;
  image->lastIsTransparency = -1;
  // Matted over white: clear, half (true colour 0) and opaque (true colour 40).
  for (int16_t c = 0; c < 3; ++c) Fill(image, c, {255, 128, 40});
  Fill(image, 3, {0, 127, 255});
  int32_t status = -1;
  const std::vector<uint8_t> bytes = Export(image, "alpha.psd", &status);
  ASSERT_EQ(status, 0);
  const Sections s(bytes);
  EXPECT_EQ(s.channels, 3);
  const size_t info = s.layer + 4;
  EXPECT_EQ(lm::LoadBE32(&bytes[s.layer]), s.layerLength - 8);
  EXPECT_EQ(lm::LoadBE16(&bytes[info]), 1);
  EXPECT_EQ(lm::LoadBE32(&bytes[info + 2 + 8]), 1u);   // bottom
  EXPECT_EQ(lm::LoadBE32(&bytes[info + 2 + 12]), 3u);  // right
  ASSERT_EQ(lm::LoadBE16(&bytes[info + 18]), 4);
  const int16_t ids[] = {0, 1, 2, -1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(int16_t(lm::LoadBE16(&bytes[info + 20 + 6 * i])), ids[i]);
    EXPECT_EQ(lm::LoadBE32(&bytes[info + 22 + 6 * i]), 5u);
  }
  const size_t blend = info + 20 + 24;
  EXPECT_EQ(std::string(bytes.begin() + std::ptrdiff_t(blend), bytes.begin() + std::ptrdiff_t(blend) + 8), "8BIMnorm");
  EXPECT_EQ(bytes[blend + 8], 255);
  EXPECT_EQ(lm::LoadBE32(&bytes[blend + 12]), 56u);
  const size_t name = blend + 16 + 4 + 4 + 40;
  EXPECT_EQ(std::string(bytes.begin() + std::ptrdiff_t(name), bytes.begin() + std::ptrdiff_t(name) + 8), "\aLayer 1");
  // Red in the layer, then the transparency as it is.
  const size_t red = name + 8;
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(red), bytes.begin() + std::ptrdiff_t(red) + 5),
            (std::vector<uint8_t>{0, 0, 255, 0, 40}));
  const size_t transparency = red + 15;
  EXPECT_EQ(bytes[transparency + 3], 127);
  // The merged image: three un-matted channels, a clear pixel white.
  ASSERT_EQ(bytes.size(), s.merged + 2 + 9);
  EXPECT_EQ(
      std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(s.merged) + 2, bytes.begin() + std::ptrdiff_t(s.merged) + 5),
      (std::vector<uint8_t>{255, 0, 40}));
  images().DisposeImageDoc(image);
}

TEST_F(PsdWriterTest, BitmapIndexedAndMultichannelImages) {
  lm::ImageDoc* bitmap = NewImage(lm::kModeBitmap, 2, 10);
  const uint8_t bits[] = {0xFF, 0xC0, 0x81, 0x40};
  const lm::Rect32 rect{0, 0, 2, 10};
  ASSERT_EQ(channels().WriteBitmapRect(bitmap->channels[0].channel, &rect, bits, 2, 0), 0);
  int32_t status = -1;
  std::vector<uint8_t> bytes = Export(bitmap, "bits.psd", &status);
  ASSERT_EQ(status, 0);
  {
    const Sections s(bytes);
    EXPECT_EQ(s.depth, 1);
    EXPECT_EQ(s.mode, 0);
    ASSERT_EQ(bytes.size(), s.merged + 2 + 4);
    EXPECT_EQ(bytes[s.merged + 4], 0x81);
  }
  images().DisposeImageDoc(bitmap);

  lm::ImageDoc* indexed = NewImage(lm::kModeIndexed, 1, 2);
  uint8_t table[768] = {};
  table[5] = 77;
  ASSERT_EQ(images().SetColorTable(indexed, table), 0);
  bytes = Export(indexed, "indexed.psd", &status);
  ASSERT_EQ(status, 0);
  {
    const Sections s(bytes);
    EXPECT_EQ(s.colourLength, 768u);
    EXPECT_EQ(bytes[30 + 5], 77);
  }
  images().DisposeImageDoc(indexed);

  // Multichannel with a transparency flag: no layer, the others as alpha channels.
  lm::ImageDoc* multi = NewImage(lm::kModeMultichannel, 1, 2);
  lm::Channel* added = nullptr;
  ASSERT_EQ(images().AddChannel(multi, &added), 0);
  ASSERT_EQ(images().AddChannel(multi, &added), 0);
  images().SetChannelName(multi, 1, "Spot");
  multi->imageFlags |= lm::kImageHasTransparency;
  bytes = Export(multi, "multi.psd", &status);
  ASSERT_EQ(status, 0);
  {
    const Sections s(bytes);
    EXPECT_EQ(s.mode, 7);
    EXPECT_EQ(s.channels, 3);
    EXPECT_EQ(s.layerLength, 0u);
    // 1005, then the names of the two alpha channels and their colours.
    EXPECT_EQ(lm::LoadBE16(&bytes[s.resources + 28 + 4]), 1006);
    EXPECT_EQ(bytes[s.resources + 28 + 12], 4);
    EXPECT_EQ(
        std::string(bytes.begin() + std::ptrdiff_t(s.resources) + 41, bytes.begin() + std::ptrdiff_t(s.resources) + 45),
        "Spot");
    const uint32_t names = lm::LoadBE32(&bytes[s.resources + 28 + 8]);
    EXPECT_EQ(names % 2, 0u);
    const size_t display = s.resources + 28 + 12 + names;
    EXPECT_EQ(lm::LoadBE16(&bytes[display + 4]), 1007);
    EXPECT_EQ(lm::LoadBE32(&bytes[display + 8]), 28u);
    EXPECT_EQ(bytes[display + 12 + 12], 0);  // the kind byte
    EXPECT_EQ(s.resourceLength, names + 14 * 2 + 52);
  }
  images().DisposeImageDoc(multi);
}

TEST(PsdWriterNames, TheProposedNameTakesTheFilesExtension) {
  struct Case {
    const char* name;
    const char* proposed;
  } const cases[] = {{"photo.jpg", "photo.psd"},
                     {"photo", "photo.psd"},
                     {"photo.jpeg", "photo.jpeg.psd"},
                     {"/a/b/photo.tif", "photo.psd"}};
  for (const Case& c : cases) EXPECT_EQ(lm::photolayers::ProposedExportName(c.name, ".psd;.pdd"), c.proposed) << c.name;
}

}  // namespace
