// Icon files: entries of every bit count the module reads arrive with their
// colours, AND masks and 32-bit alpha become the object's transparency,
// damaged files are refused with nothing placed, and 32 x 32 images of every
// mode leave as icons that Pillow reads back with their pixels and mask.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/host.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "icon_file.h"
#include "layer_objects.h"
#include "sdk/byte_order.h"
#include "sdk/file_messages.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;
using Rgb = std::array<uint8_t, 3>;

// One image of an icon file as a test describes it, top row first.
struct Entry {
  int width = 0, rows = 0, bits = 8;
  std::vector<Rgb> palette;       // bit counts up to 8
  std::vector<uint32_t> pixels;   // palette indices, or 0xAARRGGBB
  std::vector<bool> transparent;  // the AND mask; empty: all 0
  int cutBytes = 0;               // bytes dropped from the entry's end
};

uint32_t RowBytes(int width, int bits) { return uint32_t((width * bits + 31) / 32 * 4); }

std::vector<uint8_t> EntryData(const Entry& e) {
  lm::ByteWriter out;
  const uint32_t xorBytes = RowBytes(e.width, e.bits), andBytes = RowBytes(e.width, 1);
  out.U32(40).I32(e.width).I32(2 * e.rows).U16(1).U16(uint16_t(e.bits)).U32(0);
  out.U32((xorBytes + andBytes) * uint32_t(e.rows)).Zeros(16);
  if (e.bits <= 8) {
    for (int i = 0; i < (1 << e.bits); ++i) {
      const Rgb c = size_t(i) < e.palette.size() ? e.palette[size_t(i)] : Rgb{0, 0, 0};
      out.U8(c[2]).U8(c[1]).U8(c[0]).U8(0);
    }
  }
  for (int r = e.rows - 1; r >= 0; --r) {
    std::vector<uint8_t> row(xorBytes, 0);
    for (int x = 0; x < e.width; ++x) {
      const uint32_t p = e.pixels[size_t(r * e.width + x)];
      if (e.bits <= 8) {
        const int bit = x * e.bits;
        row[size_t(bit / 8)] |= uint8_t(p << (8 - e.bits - bit % 8));
      } else {
        const size_t at = size_t(x) * size_t(e.bits / 8);
        for (int b = 0; b < e.bits / 8; ++b) row[at + size_t(b)] = uint8_t(p >> (8 * b));
      }
    }
    out.Bytes(row.data(), row.size());
  }
  for (int r = e.rows - 1; r >= 0; --r) {
    std::vector<uint8_t> row(andBytes, 0);
    for (int x = 0; x < e.width && !e.transparent.empty(); ++x)
      if (e.transparent[size_t(r * e.width + x)]) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    out.Bytes(row.data(), row.size());
  }
  std::vector<uint8_t> bytes = out.Take();
  bytes.resize(bytes.size() - size_t(e.cutBytes));
  return bytes;
}

struct Header {
  uint16_t reserved = 0, type = 1;
  int extraCount = 0;        // added to the directory's count
  uint32_t offsetShift = 0;  // added to every entry's offset
};

std::vector<uint8_t> IconFile(const std::vector<Entry>& entries, Header h = {}) {
  lm::ByteWriter out;
  out.U16(h.reserved).U16(h.type).U16(uint16_t(int(entries.size()) + h.extraCount));
  uint32_t offset = uint32_t(6 + 16 * entries.size());
  std::vector<std::vector<uint8_t>> data;
  for (const Entry& e : entries) {
    data.push_back(EntryData(e));
    out.U8(uint8_t(e.width)).U8(uint8_t(e.rows)).U8(0).U8(0).U16(1).U16(uint16_t(e.bits));
    out.U32(uint32_t(data.back().size())).U32(offset + h.offsetShift);
    offset += uint32_t(data.back().size());
  }
  for (const auto& d : data) out.Bytes(d.data(), d.size());
  return out.Take();
}

// A flat true-colour entry.
Entry Flat(int width, int rows, uint32_t colour) {
  Entry e;
  e.width = width, e.rows = rows, e.bits = 24;
  e.pixels.assign(size_t(width * rows), colour);
  return e;
}

class IconImportTest : public ::testing::Test {
 public:
  IconImportTest() {
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    modules.host().files().SetSkipImportDialogs(true);
  }

  std::vector<lm::ObjectRef> Objects() { return lm::rasterport::testing::CurrentLayerObjects(modules); }

  lm::host::FileOperationResult Place(const std::vector<uint8_t>& bytes) {
    const fs::path path = folder / ("icon" + std::to_string(++files) + ".ico");
    EXPECT_TRUE(lm::testing::WriteFile(path, bytes));
    return modules.host().files().ImportFile(path.string(), lm::kFileImportAddToDocument << 16);
  }

  // Every pixel as R, G, B, top row first; one byte a pixel for a mask.
  std::vector<Rgb> Colours(const lm::ImageDoc& image) {
    lm::ChannelService& channels = *modules.host().services().channel;
    std::vector<Rgb> out;
    for (int32_t r = 0; r < image.height; ++r) {
      const lm::Rect32 rect{r, 0, r + 1, image.width};
      std::vector<uint8_t> line(size_t(image.width) * 3);
      if (image.mode == lm::kModeBitmap) {
        std::vector<uint8_t> bits(size_t(image.width + 7) / 8);
        channels.GetChannelArea(image.channels[0].channel, &rect, bits.data(), int32_t(bits.size()), 0);
        for (int32_t c = 0; c < image.width; ++c) {
          const uint8_t v = (bits[size_t(c / 8)] >> (7 - c % 8)) & 1 ? 0 : 255;
          out.push_back({v, v, v});
        }
        continue;
      }
      const int32_t planes = image.mode == lm::kModeRGB ? 3 : 1;
      for (int32_t p = 0; p < planes; ++p)
        channels.ReadChannelRect(image.channels[p].channel, &rect, line.data() + p, image.width * 3, 3);
      for (int32_t c = 0; c < image.width; ++c) {
        const uint8_t* px = &line[size_t(c) * 3];
        const uint8_t* t = image.colorTable;
        if (image.mode == lm::kModeIndexed) {
          out.push_back({t[px[0]], t[256 + px[0]], t[512 + px[0]]});
        } else if (image.mode == lm::kModeRGB) {
          out.push_back({px[0], px[1], px[2]});
        } else {
          out.push_back({px[0], px[0], px[0]});
        }
      }
    }
    return out;
  }

  std::vector<uint8_t> Levels(const lm::ImageDoc& mask) {
    std::vector<uint8_t> out;
    for (const Rgb& c : Colours(mask)) out.push_back(c[0]);
    return out;
  }

  lm::testing::TempFolder folder;
  int files = 0;
  ModuleHost modules;
};

TEST_F(IconImportTest, EntriesOfEveryBitCountArriveWithTheirColours) {
  const Rgb black{0, 0, 0}, white{255, 255, 255};
  std::vector<Rgb> sixteen;
  for (uint8_t i = 0; i < 16; ++i) sixteen.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 5)});
  struct Case {
    const char* name;
    int bits, width, rows;
    std::vector<Rgb> palette;
    int16_t mode;
  };
  const Case cases[] = {
      // A file whose colour 0 is black has its bits turned over for the host.
      {"1 bit, black then white", 1, 11, 3, {black, white}, lm::kModeBitmap},
      {"1 bit, white then black", 1, 11, 3, {white, black}, lm::kModeBitmap},
      {"2 bits, 8 wide", 2, 8, 2, {sixteen.begin(), sixteen.begin() + 4}, lm::kModeIndexed},
      {"4 bits, 5 wide", 4, 5, 3, sixteen, lm::kModeIndexed},
      {"8 bits", 8, 7, 2, sixteen, lm::kModeIndexed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entry e;
    e.bits = c.bits, e.width = c.width, e.rows = c.rows, e.palette = c.palette;
    for (int i = 0; i < c.width * c.rows; ++i) e.pixels.push_back(uint32_t(i * 7 + i / 3) % c.palette.size());
    const size_t before = Objects().size();
    const lm::host::FileOperationResult result = Place(IconFile({e}));
    ASSERT_EQ(result.status, 0) << result.message;
    ASSERT_EQ(Objects().size(), before + 1);
    const lm::ImageDoc* image = modules.host().images().PaintImage(Objects().back());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mode, c.mode);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.rows);
    std::vector<Rgb> expected;
    for (uint32_t p : e.pixels) expected.push_back(c.palette[p]);
    EXPECT_EQ(Colours(*image), expected);
    EXPECT_EQ(modules.host().images().ObjectMask(Objects().back()), nullptr);
  }
}

TEST_F(IconImportTest, TheChosenImageOfSeveralIsRead) {
  lm::host::UserScript& user = modules.host().ui().script();
  modules.host().files().SetSkipImportDialogs(false);
  user.SetValue(16330, 2);
  user.SetValue(16331, 2);
  user.PressItem(1);
  Entry green = Flat(16, 4, 0x00FF00);
  green.pixels[0] = 0x123456;
  ASSERT_EQ(Place(IconFile({Flat(8, 8, 0xFF0000), green, Flat(4, 4, 0x0000FF)})).status, 0);
  ASSERT_EQ(Objects().size(), 1u);
  const lm::ImageDoc* image = modules.host().images().PaintImage(Objects()[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 4);
  const std::vector<Rgb> colours = Colours(*image);
  EXPECT_EQ(colours[0], (Rgb{0x12, 0x34, 0x56}));
  EXPECT_EQ(colours.back(), (Rgb{0, 255, 0}));
}

TEST_F(IconImportTest, TheMaskOrAlphaBecomesTheObjectsTransparency) {
  // An AND mask of zeros: no transparency at all.
  ASSERT_EQ(Place(IconFile({Flat(6, 5, 0x808080)})).status, 0);
  EXPECT_EQ(modules.host().images().ObjectMask(Objects().back()), nullptr);

  // A transparent top-left corner: 0 there, 255 elsewhere.
  Entry corner = Flat(6, 5, 0x808080);
  corner.transparent.assign(30, false);
  corner.transparent[0] = true;
  ASSERT_EQ(Place(IconFile({corner})).status, 0);
  const lm::ImageDoc* mask = modules.host().images().ObjectMask(Objects().back());
  ASSERT_NE(mask, nullptr);
  std::vector<uint8_t> expected(30, 255);
  expected[0] = 0;
  EXPECT_EQ(Levels(*mask), expected);

  // A 32-bit entry's alpha is the transparency, levels kept.
  Entry alpha = Flat(4, 2, 0);
  alpha.bits = 32;
  alpha.pixels = {0xFF112233, 0x80112233, 0x00112233, 0xFF445566, 0x01445566, 0xFF000000, 0xFEFFFFFF, 0xFFFFFFFF};
  ASSERT_EQ(Place(IconFile({alpha})).status, 0);
  const lm::ImageDoc* image = modules.host().images().PaintImage(Objects().back());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mode, lm::kModeRGB);
  EXPECT_EQ(Colours(*image)[3], (Rgb{0x44, 0x55, 0x66}));
  mask = modules.host().images().ObjectMask(Objects().back());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Levels(*mask), (std::vector<uint8_t>{255, 128, 0, 255, 1, 255, 254, 255}));
}

TEST_F(IconImportTest, DamagedFilesAreRefusedWithNothingPlaced) {
  Entry sixteenBits = Flat(4, 4, 0);
  sixteenBits.bits = 16;
  Entry cutMask = Flat(4, 4, 0);
  cutMask.cutBytes = 4;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"reserved word not 0", IconFile({Flat(4, 4, 0)}, {.reserved = 1})},
      {"a cursor", IconFile({Flat(4, 4, 0)}, {.type = 2})},
      {"no images", IconFile({}, {})},
      {"an entry past the file", IconFile({Flat(4, 4, 0)}, {.offsetShift = 9})},
      {"16 bits a pixel", IconFile({sixteenBits})},
      {"a cut mask", IconFile({cutMask})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lm::host::FileOperationResult result = Place(c.bytes);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.error, 0);
    EXPECT_TRUE(Objects().empty());
  }
}

// The writer on images made in place, read back by Pillow.
class IconWriteTest : public ::testing::Test {
 protected:
  IconWriteTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
  }
  ~IconWriteTest() override {
    for (lm::ImageDoc* image : made) host.services().imageDoc->DisposeImageDoc(image);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }

  // An image whose sample at (r, c) of plane p is (r * 7 + c * 3 + p * 50) % 256.
  lm::ImageDoc* Image(int16_t mode, int32_t side) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host.services().imageDoc->NewImageDoc(mode, side, side, &image), 0);
    made.push_back(image);
    lm::ChannelService& channels = *host.services().channel;
    for (int16_t p = 0; p < image->channelCount; ++p) {
      for (int32_t r = 0; r < side; ++r) {
        std::vector<uint8_t> row(static_cast<size_t>(side));
        for (int32_t c = 0; c < side; ++c) row[size_t(c)] = uint8_t((r * 7 + c * 3 + p * 50) % 256);
        const lm::Rect32 rect{r, 0, r + 1, side};
        if (mode == lm::kModeBitmap) {
          channels.WriteBitmapRect(image->channels[p].channel, &rect, row.data(), side, 0);
        } else {
          channels.WriteChannelRect(image->channels[p].channel, &rect, row.data(), side, 1);
        }
      }
    }
    return image;
  }

  // Pillow's reading: "W H" then per pixel "R,G,B,A" of the listed points.
  std::string PillowReads(const fs::path& path) {
    const std::string script =
        "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
        "print(*im.size); print(*[','.join(map(str, im.getpixel(p))) for p in ((0,0),(5,3),(31,31))])";
    int status = -1;
    const std::string out = lm::testing::RunCommand("/usr/bin/python3 -c \"" + script + "\" " + path.string(), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  lm::host::Host host;
  std::vector<lm::ImageDoc*> made;
  lm::testing::TempFolder folder;
};

TEST_F(IconWriteTest, ImagesOfEveryModeLeaveAsIconsWithTheirPixels) {
  struct Case {
    int16_t mode;
    int bits, colours;
    uint32_t byteCount;
    const char* pillow;  // (0,0), (5,3) and (31,31)
  };
  // Sample (r, c) of plane p: (7r + 3c + 50p) % 256; (5, 3) is column 5, row 3.
  const Case cases[] = {
      {lm::kModeRGB, 24, 0, 3240, "32 32\n0,50,100,255 36,86,136,255 54,104,154,255\n"},
      {lm::kModeGray, 8, 0, 2216, "32 32\n0,0,0,255 36,36,36,255 54,54,54,255\n"},
      // Bitmap rows take their first bytes as packed bits, a set bit black:
      // row 0 starts with 0, row 3 with 21 = 00010101, row 31 ends in 226 = 11100010.
      {lm::kModeBitmap, 1, 2, 304, "32 32\n255,255,255,255 0,0,0,255 255,255,255,255\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(lm::rasterport::EncodeIcon(*Image(c.mode, 32), nullptr, &bytes), 0);
    ASSERT_EQ(bytes.size(), 22 + c.byteCount);
    const uint8_t entry[] = {32, 32, uint8_t(c.colours), 0, 1, 0, uint8_t(c.bits), 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 14), std::vector<uint8_t>(entry, entry + 8));
    EXPECT_EQ(lm::LoadLE32(&bytes[14]), c.byteCount);
    EXPECT_EQ(lm::LoadLE32(&bytes[18]), 22u);
    EXPECT_EQ(lm::LoadLE32(&bytes[22 + 8]), 64u);                // XOR and AND rows
    EXPECT_EQ(lm::LoadLE32(&bytes[22 + 20]), c.byteCount - 40);  // image size
    const fs::path path = folder / ("mode" + std::to_string(c.mode) + ".ico");
    ASSERT_TRUE(lm::testing::WriteFile(path, bytes));
    EXPECT_EQ(PillowReads(path), c.pillow);
  }
}

TEST_F(IconWriteTest, TransparencyBecomesTheMaskAndOtherSizesAreRefused) {
  lm::ImageDoc* image = Image(lm::kModeRGB, 32);
  lm::Channel* mask = nullptr;
  lm::ChannelService& channels = *host.services().channel;
  ASSERT_EQ(channels.NewChannel(32, 32, 8, &mask), 0);
  channels.FillChannel(mask, 255);
  const lm::Rect32 corner{0, 0, 1, 1};
  channels.FillChannelRect(mask, &corner, 0);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(lm::rasterport::EncodeIcon(*image, mask, &bytes), 0);
  channels.DisposeChannel(mask);
  const fs::path path = folder / "masked.ico";
  ASSERT_TRUE(lm::testing::WriteFile(path, bytes));
  EXPECT_EQ(PillowReads(path), "32 32\n0,50,100,0 36,86,136,255 54,104,154,255\n");

  EXPECT_EQ(lm::rasterport::EncodeIcon(*Image(lm::kModeRGB, 48), nullptr, &bytes), lm::rasterport::kStatusIconSize);
}

}  // namespace
