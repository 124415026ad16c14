// The reader through the host's acquire module call, on documents built
// byte by byte: header refusals, kinds, resources and the merged image.
#include "psd_fixture.h"

namespace {

using psdtest::Bytes;
using psdtest::PsdFile;
using psdtest::Resource;

class PsdReaderTest : public psdtest::PhotolayersTest {
 protected:
  // The status of reading `file`; the image is disposed.
  int32_t Status(const PsdFile& file) {
    lm::ImageDoc* image = nullptr;
    const int32_t status = Acquire(file.Build(), &image);
    EXPECT_EQ(status == 0, image != nullptr);
    if (image != nullptr) images().DisposeImageDoc(image);
    return status;
  }
};

TEST_F(PsdReaderTest, HeadersAndKindsThatCannotBeReadAreRefused) {
  struct Case {
    const char* what;
    void (*change)(PsdFile&);
    int32_t status;
  } const cases[] = {
      {"version 2", [](PsdFile& f) { f.version = 2; }, -1},
      {"57 channels", [](PsdFile& f) { f.channels = 57; }, -1},
      {"width 30001", [](PsdFile& f) { f.cols = 30001; }, -1},
      {"depth 24", [](PsdFile& f) { f.depth = 24; }, -30998},
      {"HSL", [](PsdFile& f) { f.mode = 5; }, -30998},
      {"HSB", [](PsdFile& f) { f.mode = 6; }, -30998},
      {"mode 10", [](PsdFile& f) { f.mode = 10; }, -30998},
      {"16-bit indexed",
       [](PsdFile& f) {
         f.depth = 16;
         f.mode = 2;
         f.channels = 1;
       },
       -30000},
      {"ZIP-compressed", [](PsdFile& f) { f.compression = 2; }, -30998},
      {"rows the file cannot hold, refused before the document is made", [](PsdFile& f) { f.image.resize(5); }, -30998},
      {"30000 x 30000 x 24, refused before it is held",
       [](PsdFile& f) {
         f.rows = f.cols = 30000;
         f.channels = 24;
       },
       -30000},
      {"bitmap at depth 8",
       [](PsdFile& f) {
         f.mode = 0;
         f.channels = 1;
       },
       -30000},
      {"a resource section past the file",
       [](PsdFile& f) {
         f.resources.assign(8, 0);
         f.image.clear();
       },
       0},
  };
  for (const Case& c : cases) {
    PsdFile file;
    file.FillRaw();
    c.change(file);
    if (c.status != 0) {
      EXPECT_EQ(Status(file), c.status) << c.what;
      continue;
    }
    // The section's stated length is made larger than what follows it.
    std::vector<uint8_t> bytes = file.Build();
    bytes[26 + 4 + 3] = 0xF0;
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(Acquire(bytes, &image), -30998) << c.what;
    EXPECT_EQ(image, nullptr);
  }
  std::vector<uint8_t> bad = PsdFile().Build();
  bad[0] = '7';
  lm::ImageDoc* image = nullptr;
  EXPECT_EQ(Acquire(bad, &image), -30998);
}

TEST_F(PsdReaderTest, RawRowsGoToTheirChannelsAndExtraChannelsAreAdded) {
  PsdFile file;
  file.channels = 5;
  file.FillRaw();
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(Acquire(file.Build(), &image), 0);
  EXPECT_EQ(image->mode, lm::kModeRGB);
  ASSERT_EQ(image->channelCount, 5);
  EXPECT_EQ(image->channels[3].channelNumber + 1, image->channels[4].channelNumber);
  EXPECT_EQ(Row(image, 0, 1), (std::vector<uint8_t>{10, 11, 12}));
  EXPECT_EQ(Row(image, 4, 0), (std::vector<uint8_t>{200, 201, 202}));
  EXPECT_EQ(image->horizontalResolution, 72 << 16);
  char name[64] = {};
  images().GetImageDocName(image, name, sizeof name);
  EXPECT_STREQ(name, "in.psd");
  images().DisposeImageDoc(image);

  file.channels = 3;
  file.FillRaw();
  ASSERT_EQ(Acquire(file.Build(), &image), 0);
  EXPECT_EQ(image->channelCount, 3);
  images().DisposeImageDoc(image);
}

TEST_F(PsdReaderTest, MultichannelFilesKeepTheirChannelsAtEightAndSixteenBits) {
  for (uint16_t depth : {8, 16}) {
    PsdFile file;
    file.mode = lm::kModeMultichannel;
    file.channels = 2;
    file.depth = depth;
    file.FillRaw();
    lm::ImageDoc* image = nullptr;
    ASSERT_EQ(Acquire(file.Build(), &image), 0) << depth;
    EXPECT_EQ(image->mode, lm::kModeMultichannel);
    EXPECT_EQ(image->channelCount, 2);
    // Raw 16-bit samples pair the bytes FillRaw writes: 0x0001 and so on.
    EXPECT_EQ(Row(image, 1, 1), depth == 8 ? (std::vector<uint8_t>{60, 61, 62}) : (std::vector<uint8_t>{60, 62, 64}));
    images().DisposeImageDoc(image);
  }
}

TEST_F(PsdReaderTest, PackBitsRowsAndDuotoneAsGrey) {
  PsdFile file;
  file.mode = 8;
  file.channels = 1;
  file.rows = 2;
  file.cols = 4;
  file.compression = 1;
  // Row 0: a -128 byte, then four 7s; row 1: a copy of 1, 2, 3, 4.
  Bytes b;
  b.U16(3).U16(5).U8(0x80).U8(0xFD).U8(7).U8(3).U8(1).U8(2).U8(3).U8(4);
  file.image = b.data;
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(Acquire(file.Build(), &image), 0);
  EXPECT_EQ(image->mode, lm::kModeGray);
  EXPECT_EQ(Row(image, 0, 0), (std::vector<uint8_t>{7, 7, 7, 7}));
  EXPECT_EQ(Row(image, 0, 1), (std::vector<uint8_t>{1, 2, 3, 4}));
  images().DisposeImageDoc(image);

  // A run past its row is not read as pixels.
  file.image[5] = 0xFB;
  EXPECT_EQ(Status(file), -30998);
}

TEST_F(PsdReaderTest, SixteenBitSamplesComeInAtEightBitsRounded) {
  PsdFile file;
  file.depth = 16;
  file.mode = 1;
  file.channels = 1;
  file.rows = 1;
  file.cols = 4;
  // 0x00C0 rounds up to 1 where its high byte alone would give 0.
  file.image = {0x00, 0x00, 0x00, 0xC0, 0x7F, 0x7F, 0xFF, 0xFF};
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(Acquire(file.Build(), &image), 0);
  EXPECT_EQ(image->depth, 8);
  EXPECT_EQ(Row(image, 0, 0), (std::vector<uint8_t>{0, 1, 127, 255}));
  images().DisposeImageDoc(image);

  // The same samples PackBits-compressed: a literal run of the row's 8 bytes.
  file.compression = 1;
  Bytes b;
  b.U16(9).U8(7).Raw({0x00, 0x00, 0x00, 0xC0, 0x7F, 0x7F, 0xFF, 0xFF});
  file.image = b.data;
  ASSERT_EQ(Acquire(file.Build(), &image), 0);
  EXPECT_EQ(Row(image, 0, 0), (std::vector<uint8_t>{0, 1, 127, 255}));
  images().DisposeImageDoc(image);
}

TEST_F(PsdReaderTest, FloatSamplesComeInAtEightBitsClampedToBlackAndWhite) {
  PsdFile file;
  file.depth = 32;
  file.mode = 1;
  file.channels = 1;
  file.rows = 1;
  file.cols = 6;
  // -0.5, 0.25, 0.5, 1.0, 2.0 and a quiet not-a-number, big-endian.
  file.image = {0xBF, 0x00, 0, 0, 0x3E, 0x80, 0, 0, 0x3F, 0x00, 0, 0,
                0x3F, 0x80, 0, 0, 0x40, 0x00, 0, 0, 0x7F, 0xC0, 0, 0};
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(Acquire(file.Build(), &image), 0);
  EXPECT_EQ(image->depth, 8);
  EXPECT_EQ(Row(image, 0, 0), (std::vector<uint8_t>{0, 64, 128, 255, 255, 0}));
  images().DisposeImageDoc(image);
}

TEST_F(PsdReaderTest, IndexedAndBitmapImagesKeepTheirTableAndBits) {
  PsdFile indexed;
  indexed.mode = 2;
  indexed.channels = 1;
  indexed.colourData.assign(768, 0);
  indexed.colourData[1] = 200;        // red of index 1
  indexed.colourData[512 + 1] = 100;  // blue of index 1
  indexed.FillRaw();
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(Acquire(indexed.Build(), &image), 0);
  uint8_t table[768] = {};
  ASSERT_EQ(images().GetColorTable(image, table), 0);
  EXPECT_EQ(table[1], 200);
  EXPECT_EQ(table[513], 100);
  images().DisposeImageDoc(image);
  // No colour table at all: the document still opens, its table empty.
  indexed.colourData.clear();
  ASSERT_EQ(Acquire(indexed.Build(), &image), 0);
  images().DisposeImageDoc(image);

  PsdFile bitmap;
  bitmap.mode = 0;
  bitmap.depth = 1;
  bitmap.channels = 1;
  bitmap.cols = 10;
  bitmap.image = {0xA0, 0x40, 0x01, 0xC0};
  ASSERT_EQ(Acquire(bitmap.Build(), &image), 0);
  EXPECT_EQ(image->depth, 1);
  uint8_t bits[4] = {};
  const lm::Rect32 rect{0, 0, 2, 10};
  ASSERT_EQ(channels().GetChannelArea(image->channels[0].channel, &rect, bits, 2, 0), 0);
  EXPECT_EQ(bits[0], 0xA0);
  EXPECT_EQ(bits[1] & 0xC0, 0x40);
  EXPECT_EQ(bits[2], 0x01);
  images().DisposeImageDoc(image);
}

std::vector<uint8_t> Resolutions(uint32_t h, uint32_t v) {
  Bytes b;
  b.U32(h).U32(0).U32(v).U32(0);
  return b.data;
}

std::vector<uint8_t> ResolutionInfo(uint32_t h, uint32_t v, uint16_t unit) {
  Bytes b;
  b.U32(h).U16(unit).U16(1).U32(v).U16(1).U16(1);
  return b.data;
}

TEST_F(PsdReaderTest, ResourcesSetTheResolutionAndAreWalkedByTheirNames) {
  struct Case {
    const char* what;
    std::vector<uint8_t> resources;
    int32_t status;
    lm::Fixed h, v;
  } const cases[] = {
      {"1001 with 0 and 5000", Resource(1001, "", Resolutions(0, 5000u << 16)), 0, 72 << 16, 72 << 16},
      // One value out of range is kept, and the document cannot hold it.
      {"1001 with 300 and 5000", Resource(1001, "", Resolutions(300 << 16, 5000u << 16)), -30000, 0, 0},
      {"1001 with 300 and 150", Resource(1001, "", Resolutions(300 << 16, 150 << 16)), 0, 300 << 16, 150 << 16},
      {"1005 at 0 dpi", Resource(1005, "", ResolutionInfo(0, 300 << 16, 1)), 0, 72 << 16, 300 << 16},
      // Units out of range leave the block unread: 72 dpi, not a refusal.
      {"1005 with a unit of 3", Resource(1005, "", ResolutionInfo(96 << 16, 96 << 16, 3)), 0, 72 << 16, 72 << 16},
      {"1005 with a unit of 0", Resource(1005, "", ResolutionInfo(300 << 16, 300 << 16, 0)), 0, 72 << 16, 72 << 16},
      {"1005 at 300 dpi", Resource(1005, "", ResolutionInfo(300 << 16, 300 << 16, 1)), 0, 300 << 16, 300 << 16},
      {"names of 0, 1 and 2 bytes",
       [] {
         auto r = Resource(1006, "", {1, 2, 3});
         for (const char* name : {"a", "bc"}) {
           auto more = Resource(1006, name, {4});
           r.insert(r.end(), more.begin(), more.end());
         }
         auto last = Resource(1001, "xy", Resolutions(96 << 16, 96 << 16));
         r.insert(r.end(), last.begin(), last.end());
         return r;
       }(),
       0, 96 << 16, 96 << 16},
      // Too short for its fields: passed over by its size, the next block still read.
      {"a short ResolutionInfo",
       [] {
         auto r = Resource(1005, "", {0, 1, 2, 3, 4, 5, 6, 7});
         auto next = Resource(1001, "", Resolutions(120 << 16, 120 << 16));
         r.insert(r.end(), next.begin(), next.end());
         return r;
       }(),
       0, 120 << 16, 120 << 16},
      // A block larger than the rest of the section ends the walk, not the read.
      {"a block past the section",
       [] {
         auto r = Resource(1001, "", Resolutions(144 << 16, 144 << 16));
         Bytes b;
         b.Text("8BIM").U16(1001).U16(0).U32(4000);
         r.insert(r.end(), b.data.begin(), b.data.end());
         return r;
       }(),
       0, 144 << 16, 144 << 16},
  };
  for (const Case& c : cases) {
    PsdFile file;
    file.FillRaw();
    file.resources = c.resources;
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(Acquire(file.Build(), &image), c.status) << c.what;
    if (image == nullptr) continue;
    EXPECT_EQ(image->horizontalResolution, c.h) << c.what;
    EXPECT_EQ(image->verticalResolution, c.v) << c.what;
    EXPECT_EQ(Row(image, 2, 1), (std::vector<uint8_t>{110, 111, 112})) << c.what;
    images().DisposeImageDoc(image);
  }
}

TEST_F(PsdReaderTest, TruncatedAndFlippedFilesNeverCrash) {
  PsdFile file;
  file.rows = 5;
  file.cols = 7;
  file.compression = 1;
  Bytes rows;
  for (int i = 0; i < 15; ++i) rows.U16(2);
  for (int i = 0; i < 15; ++i) rows.U8(0xFA).U8(uint8_t(i));
  file.image = rows.data;
  file.resources = Resource(1001, "", Resolutions(300 << 16, 300 << 16));
  const std::vector<uint8_t> good = file.Build();
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(Acquire(good, &image), 0);
  images().DisposeImageDoc(image);
  for (size_t size = 0; size < good.size(); ++size) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(size));
    EXPECT_NE(Acquire(cut, &image), 0) << size;
    EXPECT_EQ(image, nullptr) << size;
  }
  for (size_t at = 0; at < good.size(); ++at) {
    std::vector<uint8_t> flipped = good;
    flipped[at] ^= 0xFF;
    if (Acquire(flipped, &image) == 0) images().DisposeImageDoc(image);
  }
}

}  // namespace
