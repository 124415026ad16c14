// Preview blocks: the pixel forms made from each source depth, the block's
// layout, the hex lines of EPSI previews and the readers' answers when a
// preview cannot be had.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eps_file.h"
#include "eps_header.h"
#include "epsf_test_support.h"
#include "host/alerts.h"
#include "preview_block.h"
#include "preview_readers.h"

namespace {

using namespace lm;
using namespace lm::postframe;
using Bytes = std::vector<uint8_t>;

class PreviewTest : public lm::postframe::testing::EngineTest {
 protected:
  ~PreviewTest() override { FreePreviewBlock(block); }
  // A block of the source's pixels; the test fails without one.
  const uint8_t* Make(const Bytes& pixels, int32_t bits, uint32_t rowBytes, uint32_t rows, uint32_t columns,
                      bool bottomUp = false, const uint8_t* palette = nullptr) {
    FreePreviewBlock(block);
    const PreviewSource source(pixels.data(), pixels.size(), bits, rowBytes, rows, columns, palette, bottomUp);
    EXPECT_EQ(MakePreviewFromPixels(&block, source), 0);
    EXPECT_NE(block, nullptr);
    return block == nullptr ? nullptr : PreviewPixels(block);
  }
  PreviewHeader header() const { return ReadPreviewHeader(block); }
  MemBlock block = nullptr;
};

TEST_F(PreviewTest, EachSourceDepthGivesItsPixelForm) {
  // 1 bit, 11 wide: rows of 12 bytes (an even count), set bits black.
  const uint8_t* pixels = Make({0xA0, 0x20, 0x00, 0xE0}, 1, 2, 2, 11);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(header().mode, kPreviewModeGrey);
  EXPECT_EQ(header().rowBytes, 12u);
  EXPECT_EQ(header().pixelStep, 1u);
  EXPECT_EQ(header().planeStep, 0u);
  EXPECT_EQ(Bytes(pixels, pixels + 11), (Bytes{0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 0}));
  EXPECT_EQ(Bytes(pixels + 12, pixels + 23), (Bytes{255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0}));

  // 2 bits: four indices a byte, the high bits first; 4 bits: two.
  pixels = Make({0xE4}, 2, 1, 1, 4);
  EXPECT_EQ(header().mode, kPreviewModeIndexed);
  EXPECT_EQ(Bytes(pixels, pixels + 4), (Bytes{3, 2, 1, 0}));
  pixels = Make({0x5C, 0x01}, 4, 2, 1, 4);
  EXPECT_EQ(header().rowBytes, 4u);
  EXPECT_EQ(Bytes(pixels, pixels + 4), (Bytes{5, 12, 0, 1}));

  // 16 bits, 5-5-5 little-endian: each component c gives 8c + 7.
  pixels = Make({0xFF, 0x7F, 0x00, 0x00, 0x1F, 0x7C}, 16, 6, 1, 3);
  EXPECT_EQ(header().mode, kPreviewModeRgb);
  EXPECT_EQ(header().rowBytes, 9u);
  EXPECT_EQ(header().pixelStep, 3u);
  EXPECT_EQ(Bytes(pixels, pixels + 8), (Bytes{255, 255, 255, 7, 7, 7, 255, 7}));

  // 24 and 32 bits, blue, green, red: red, green, blue bytes.
  pixels = Make({1, 2, 3, 4, 5, 6, 0, 0}, 24, 8, 1, 2);
  EXPECT_EQ(header().rowBytes, 6u);
  EXPECT_EQ(Bytes(pixels, pixels + 5), (Bytes{3, 2, 1, 6, 5}));
  pixels = Make({1, 2, 3, 9, 4, 5, 6, 9}, 32, 8, 1, 2);
  EXPECT_EQ(Bytes(pixels, pixels + 5), (Bytes{3, 2, 1, 6, 5}));

  // Bottom-up rows come out top row first.
  pixels = Make({1, 2, 3, 4, 5, 6}, 8, 2, 3, 2, true);
  EXPECT_EQ(Bytes(pixels, pixels + 5), (Bytes{5, 6, 3, 4, 1}));
}

TEST_F(PreviewTest, TheBlockHoldsItsPaletteJustBeforeThePixelsEnd) {
  uint8_t palette[kPaletteSize];
  for (uint32_t i = 0; i < kPaletteSize; ++i) palette[i] = uint8_t(i * 7);
  Make(Bytes(100, 9), 8, 10, 10, 10, false, palette);
  EXPECT_EQ(host.procs().GetBlockSize(block), 907u);
  EXPECT_EQ(header().dataSize, 100u);
  EXPECT_EQ(PreviewPalette(block), static_cast<const uint8_t*>(block) + 135);
  EXPECT_EQ(std::memcmp(PreviewPalette(block), palette, kPaletteSize), 0);
  EXPECT_TRUE(IsDrawablePreview(block, 907));
  EXPECT_FALSE(IsDrawablePreview(block, 900));

  FreePreviewBlock(block);
  ASSERT_EQ(MakePreviewBlock(&block, 0), 0);
  EXPECT_EQ(host.procs().GetBlockSize(block), kNoPreviewBlockSize);
  EXPECT_EQ(header().format, kPreviewFormat);
  EXPECT_EQ(header().mode, kNoPreviewMode);
  EXPECT_EQ(header().dataSize, 0u);
  EXPECT_FALSE(IsDrawablePreview(block, kNoPreviewBlockSize));
}

TEST_F(PreviewTest, SourcesThatDoNotHoldTheirStatedPixelsMakeNoBlock) {
  const struct {
    const char* name;
    size_t bytes;
    int32_t bits;
    uint32_t rowBytes, rows, columns;
  } cases[] = {
      {"rows beyond the bytes", 10, 8, 4, 3, 4},
      {"wider than a 1-bit row", 4, 1, 1, 4, 9},
      {"wider than an 8-bit row", 16, 8, 4, 4, 5},
      {"wider than a 16-bit row", 16, 16, 4, 4, 3},
      {"wider than a 24-bit row", 16, 24, 4, 4, 2},
      {"a depth of 3", 16, 3, 4, 4, 4},
      {"no rows", 16, 8, 4, 0, 4},
      {"far too large", 1u << 20, 8, 60000, 60000, 60000},
  };
  const Bytes pixels(1u << 20, 0);
  for (const auto& c : cases) {
    const PreviewSource source(pixels.data(), c.bytes, c.bits, c.rowBytes, c.rows, c.columns);
    MemBlock made = nullptr;
    EXPECT_EQ(MakePreviewFromPixels(&made, source), 0) << c.name;
    EXPECT_EQ(made, nullptr) << c.name;
    FreePreviewBlock(made);
  }
}

TEST(HexPreview, DigitsOfEitherCasePairUpAndTheOutputNeverOverflows) {
  // A digit left over at a line's end takes the line end as its low digit.
  const std::string text = "% 0aF3\n% Bc9\n%\n% 7";
  uint8_t out[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(DecodeHexPreview(text.data(), uint32_t(text.size()), out, 6), 5u);
  EXPECT_EQ(Bytes(out, out + 6), (Bytes{0x0A, 0xF3, 0xBC, 0x90, 0x70, 1}));
  // Text before the first digit is skipped, and any letter among the hex
  // digits starts a byte: "Preview" gives E0 E0 (e v, e w).
  const std::string comment = "%%BeginPreview\n% 12";
  EXPECT_EQ(DecodeHexPreview(comment.data(), uint32_t(comment.size()), out, 6), 4u);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0xBE, 0xE0, 0xE0, 0x12}));
  uint8_t small[2] = {};
  const std::string many(1000, 'f');
  EXPECT_EQ(DecodeHexPreview(many.data(), uint32_t(many.size()), small, 2), 2u);
  EXPECT_EQ(DecodeHexPreview("xyz", 3, small, 2), 0u);
}

// An EPS file of the given comments; the header's reading of it.
class PreviewReaderTest : public lm::postframe::testing::EngineTest {
 protected:
  ~PreviewReaderTest() override { FreePreviewBlock(block); }
  int16_t Build(const std::string& bytes, int16_t previewType = -1) {
    const FileSpec spec = Write("preview.eps", bytes);
    EXPECT_EQ(ReadEpsHeader(spec, header), 0);
    if (previewType >= 0) header.previewType = previewType;
    EpsFile file;
    EXPECT_EQ(file.Open(spec), 0);
    return BuildEpsfPreview(file, Rect16{0, 0, 24, 80}, header, &block);
  }
  EpsHeaderInfo header;
  MemBlock block = nullptr;
};

TEST_F(PreviewReaderTest, EpsiLinesGiveTheirPictureTopRowFirst) {
  // 80 x 24 at 1 bit: ten bytes a row; row y's first byte is y, the rest 0.
  std::string lines;
  for (int y = 0; y < 24; ++y) {
    char row[32];
    std::snprintf(row, sizeof row, "%% %02X000000000000000000\n", y);
    lines += row;
  }
  ASSERT_EQ(Build("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 80 24\n%%BeginPreview: 80 24 1 24\n" + lines +
                  "%%EndPreview\n%%EndComments\nshowpage\n"),
            0);
  ASSERT_EQ(header.previewType, kPreviewEpsi);
  const PreviewHeader h = ReadPreviewHeader(block);
  EXPECT_EQ(h.mode, kPreviewModeGrey);
  EXPECT_EQ(h.rows, 24u);
  EXPECT_EQ(h.columns, 80u);
  EXPECT_EQ(h.rowBytes, 80u);
  const uint8_t* pixels = PreviewPixels(block);
  for (uint32_t y = 0; y < 24; ++y) {
    // The row's first eight pixels are its number's bits, set bits black.
    uint32_t number = 0;
    for (uint32_t x = 0; x < 8; ++x) number = number << 1 | (pixels[y * 80 + x] == 0 ? 1 : 0);
    EXPECT_EQ(number, y);
    EXPECT_EQ(pixels[y * 80 + 8], 255);
  }
}

TEST_F(PreviewReaderTest, PreviewsThatCannotBeHadGiveTheNoPreviewBlock) {
  const std::string plain = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 80 24\n%%EndComments\nshowpage\n";
  const struct {
    const char* name;
    std::string bytes;
    int16_t type;
    int16_t status;
    const char* alert;
  } cases[] = {
      {"a Macintosh picture", plain, kPreviewPict, 0, "Can't read preview because it is a Macintosh PICT."},
      {"a TIFF without the raster module", plain, kPreviewTiff, 0,
       "Can't read preview because the TIFF filter is not available."},
      {"an unknown kind", plain, 9, -1, nullptr},
      {"EPSI of more lines than digits",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%BeginPreview: 80 1000000 1 1000000\n% FF00\n%%EndPreview\n%%EndComments\n", -1, 0,
       nullptr},
      {"EPSI of depth 3", "%!PS-Adobe-3.0 EPSF-3.0\n%%BeginPreview: 8 1 3 1\n% FFFFFF\n%%EndPreview\n", -1, 0, nullptr},
  };
  for (const auto& c : cases) {
    const size_t alerts = host.alerts().shown().size();
    FreePreviewBlock(block);
    block = nullptr;
    EXPECT_EQ(Build(c.bytes, c.type), c.status) << c.name;
    ASSERT_NE(block, nullptr) << c.name;
    EXPECT_EQ(host.procs().GetBlockSize(block), kNoPreviewBlockSize) << c.name;
    EXPECT_EQ(ReadPreviewHeader(block).mode, kNoPreviewMode) << c.name;
    if (c.alert != nullptr) {
      ASSERT_EQ(host.alerts().shown().size(), alerts + 1) << c.name;
      EXPECT_EQ(host.alerts().shown().back().message, c.alert);
    } else {
      EXPECT_EQ(host.alerts().shown().size(), alerts) << c.name;
    }
  }
}

}  // namespace
