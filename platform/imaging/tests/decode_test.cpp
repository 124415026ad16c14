// Decoding files that independent tools wrote, through the row callbacks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging_support.h"
#include "sdk/byte_order.h"

namespace imaging::testing {
namespace {

struct FixtureCase {
  const char* file;
  int32_t format;
  int32_t bits;  // as delivered
  uint32_t images;
  int tolerance;  // largest sample difference from ImageMagick's reading
};

// JPEG samples may differ by a few levels between decoders' IDCT and
// upsampling choices; 3 bounds what was seen here with room to spare.
constexpr int kJpegTolerance = 3;

const FixtureCase kCases[] = {
    {"bmp1.bmp", kFormatBmp, 1, 1, 0},
    {"bmp4.bmp", kFormatBmp, 4, 1, 0},
    {"bmp8.bmp", kFormatBmp, 8, 1, 0},
    {"bmp8rle.bmp", kFormatBmp, 8, 1, 0},
    {"bmp16.bmp", kFormatBmp, 24, 1, 0},
    {"bmp24.bmp", kFormatBmp, 24, 1, 0},
    {"bmp32.bmp", kFormatBmp, 24, 1, 0},
    {"png_grey.png", kFormatPng, 8, 1, 0},
    {"png_grey2.png", kFormatPng, 2, 1, 0},
    {"png_palette.png", kFormatPng, 8, 1, 0},
    {"png_rgb.png", kFormatPng, 24, 1, 0},
    {"png_rgba.png", kFormatPng, 24, 1, 0},
    {"png_rgb16.png", kFormatPng, 24, 1, 0},
    {"png_interlaced.png", kFormatPng, 24, 1, 0},
    {"jpeg_grey.jpg", kFormatJpeg, 8, 1, kJpegTolerance},
    {"jpeg_rgb.jpg", kFormatJpeg, 24, 1, kJpegTolerance},
    {"jpeg_cmyk.jpg", kFormatJpeg, 32, 1, kJpegTolerance},
    {"gif_palette.gif", kFormatGif, 8, 1, 0},
    {"gif_transparent.gif", kFormatGif, 8, 1, 0},
    {"gif_frames.gif", kFormatGif, 8, 3, 0},
    {"tiff_none.tif", kFormatTiff, 24, 1, 0},
    {"tiff_lzw.tif", kFormatTiff, 24, 1, 0},
    {"tiff_packbits.tif", kFormatTiff, 24, 1, 0},
    {"tiff_deflate.tif", kFormatTiff, 24, 1, 0},
    {"tiff_jpeg.tif", kFormatTiff, 24, 1, kJpegTolerance},
    {"tiff_group4.tif", kFormatTiff, 1, 1, 0},
    {"tiff_grey.tif", kFormatTiff, 8, 1, 0},
    {"tiff_palette.tif", kFormatTiff, 8, 1, 0},
    {"tiff_cmyk.tif", kFormatTiff, 32, 1, 0},
    {"tiff_tiled.tif", kFormatTiff, 24, 1, 0},
    {"tiff_planar.tif", kFormatTiff, 24, 1, 0},
    {"tiff_pages.tif", kFormatTiff, 24, 2, 0},
    {"pcx_palette.pcx", kFormatPcx, 8, 1, 0},
    {"pcx_rgb.pcx", kFormatPcx, 24, 1, 0},
    {"dcx_pages.dcx", kFormatDcx, 8, 2, 0},
    {"tga_rgb.tga", kFormatTga, 24, 1, 0},
    {"tga_rle.tga", kFormatTga, 24, 1, 0},
    {"tga_palette.tga", kFormatTga, 8, 1, 0},
    {"tga_grey_rle.tga", kFormatTga, 8, 1, 0},
    {"icon_two.ico", kFormatIcon, 24, 2, 0},
};

std::string Reference(const std::string& file, const char* suffix = "") {
  const std::string stem = file.substr(0, file.rfind('.')) + suffix;
  const std::string cmyk = DataPath(stem + ".cmyk");
  std::vector<uint8_t> bytes = ReadBytes(cmyk);
  return bytes.empty() ? DataPath(stem + ".rgb") : cmyk;
}

TEST(Decode, FixturesInspectAndDecodeLikeImageMagickReadsThem) {
  for (const FixtureCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::string path = DataPath(c.file);
    int32_t format = -1, compression = -1;
    FileInfo info{};
    uint32_t count = 0;
    {
      OpenFile file(path);
      ASSERT_GE(file.fd(), 0);
      EXPECT_EQ(InspectFile(file.fd(), 0, 1, &format, &compression, &info), 0);
      EXPECT_EQ(CountImages(file.fd(), 0, &count), 0);
    }
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(count, c.images);
    EXPECT_EQ(info.bitsPerPixel, c.bits);

    const Decoded d = Load(path);
    ASSERT_EQ(d.count, 0) << FirstError();
    EXPECT_EQ(d.header.biSize, 40u);
    EXPECT_EQ(d.header.biBitCount, c.bits);
    EXPECT_EQ(d.header.biWidth, info.width);
    EXPECT_EQ(d.header.biHeight, info.height);
    ASSERT_EQ(d.rows.size(), size_t(info.height));
    for (size_t i = 0; i < d.rowNumbers.size(); ++i) ASSERT_EQ(d.rowNumbers[i], int32_t(i));
    const std::vector<uint8_t> expected = ReadBytes(Reference(c.file));
    ASSERT_FALSE(expected.empty());
    EXPECT_LE(MaxDifference(d.Samples(), expected), c.tolerance);
  }
}

TEST(Decode, LaterImagesOfMultiImageFiles) {
  const struct {
    const char* file;
    uint32_t image;
    const char* reference;
  } cases[] = {
      {"dcx_pages.dcx", 2, "dcx_pages_2.rgb"},
      {"tiff_pages.tif", 2, "tiff_pages_2.rgb"},
      {"icon_two.ico", 2, "icon_two_2.rgb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Decoded d = Load(DataPath(c.file), c.image);
    ASSERT_EQ(d.count, 0) << FirstError();
    EXPECT_EQ(d.Samples(), ReadBytes(DataPath(c.reference)));
    EXPECT_NE(Load(DataPath(c.file), c.image + 1).count, 0);
    EXPECT_EQ(FirstError(), kErrImageNotFound);
  }
  // Each GIF frame has its own size.
  const int32_t sizes[3][2] = {{12, 9}, {8, 5}, {5, 7}};
  for (uint32_t frame = 1; frame <= 3; ++frame) {
    const Decoded d = Load(DataPath("gif_frames.gif"), frame);
    ASSERT_EQ(d.count, 0);
    EXPECT_EQ(d.header.biWidth, sizes[frame - 1][0]);
    EXPECT_EQ(d.header.biHeight, sizes[frame - 1][1]);
    const uint8_t colour[3][3] = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}};
    const std::vector<uint8_t> rgb = d.Samples();
    for (size_t i = 0; i < rgb.size(); ++i) ASSERT_EQ(rgb[i], colour[frame - 1][i % 3]);
  }
}

TEST(Decode, ResolutionsInPixelsPerMetre) {
  EXPECT_EQ(Load(DataPath("bmp300dpi.bmp")).header.biXPelsPerMeter, 11811);
  const Decoded jpeg = Load(DataPath("jpeg_rgb.jpg"));
  EXPECT_EQ(jpeg.header.biXPelsPerMeter, 5906);
  EXPECT_EQ(jpeg.header.biYPelsPerMeter, 5906);
  EXPECT_EQ(Load(DataPath("gif_palette.gif")).header.biXPelsPerMeter, 0);
}

TEST(Decode, TiledTiffTileByTile) {
  uint32_t across = 9, down = 9;
  {
    OpenFile file(DataPath("tiff_tiled.tif"));
    EXPECT_EQ(CountTiles(file.fd(), 0, 1, &across, &down), 0);
  }
  EXPECT_EQ(across, 2u);
  EXPECT_EQ(down, 2u);
  const std::vector<uint8_t> whole = ReadBytes(DataPath("tiff_tiled.rgb"));
  for (uint32_t tile = 1; tile <= 4; ++tile) {
    SCOPED_TRACE(tile);
    const Decoded d = Load(DataPath("tiff_tiled.tif"), 1, tile);
    ASSERT_EQ(d.count, 0);
    ASSERT_EQ(d.header.biWidth, 16);  // edge tiles keep the full tile size
    ASSERT_EQ(d.header.biHeight, 16);
    const std::vector<uint8_t> rgb = d.Samples();
    const int left = int(tile - 1) % 2 * 16, top = int(tile - 1) / 2 * 16;
    for (int y = 0; y < 16 && top + y < 17; ++y)
      for (int x = 0; x < 16 && left + x < 23; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(rgb[size_t((y * 16 + x) * 3 + c)], whole[size_t(((top + y) * 23 + left + x) * 3 + c)]);
  }
  EXPECT_NE(Load(DataPath("tiff_tiled.tif"), 1, 5).count, 0);
  EXPECT_EQ(FirstError(), kErrImageNotFound);
  OpenFile strips(DataPath("tiff_lzw.tif"));
  EXPECT_EQ(CountTiles(strips.fd(), 0, 1, &across, &down), 0);
  EXPECT_EQ(across, 0u);
  EXPECT_EQ(down, 0u);
}

TEST(Decode, ImageAtAnOffsetInsideALargerFile) {
  const std::vector<uint8_t> tiff = ReadBytes(DataPath("tiff_lzw.tif"));
  char name[] = "/tmp/imaging_offsetXXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "HEAD", 4), 4);
  ASSERT_EQ(::write(fd, tiff.data(), tiff.size()), ssize_t(tiff.size()));
  ::close(fd);
  const Decoded d = Load(name, 1, 0, 4);
  ::unlink(name);
  ASSERT_EQ(d.count, 0);
  EXPECT_EQ(d.Samples(), ReadBytes(DataPath("tiff_lzw.rgb")));
}

TEST(Decode, TopDownBmpsReadLikeTheirBottomUpForms) {
  // The fixtures' rows stored top row first, the height made negative.
  for (const char* name : {"bmp8.bmp", "bmp24.bmp", "bmp32.bmp"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = ReadBytes(DataPath(name));
    ASSERT_GT(bytes.size(), 54u);
    const size_t offBits = lm::LoadLE32(&bytes[10]);
    const auto width = int32_t(lm::LoadLE32(&bytes[18])), height = int32_t(lm::LoadLE32(&bytes[22]));
    ASSERT_GT(height, 1);
    const size_t stride = size_t(platform::DibStride(width, lm::LoadLE16(&bytes[28])));
    ASSERT_GE(bytes.size(), offBits + stride * size_t(height));
    std::vector<uint8_t> flipped(bytes.begin(), bytes.begin() + ptrdiff_t(offBits));
    lm::StoreLE32(&flipped[22], uint32_t(-height));
    for (int32_t r = height - 1; r >= 0; --r) {
      const auto row = bytes.begin() + ptrdiff_t(offBits + size_t(r) * stride);
      flipped.insert(flipped.end(), row, row + ptrdiff_t(stride));
    }
    char path[] = "/tmp/imaging_topdownXXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_EQ(::write(fd, flipped.data(), flipped.size()), ssize_t(flipped.size()));
    ::close(fd);
    const Decoded d = Load(path);
    ::unlink(path);
    ASSERT_EQ(d.count, 0) << FirstError();
    EXPECT_EQ(d.header.biHeight, height);
    EXPECT_EQ(d.Samples(), ReadBytes(Reference(name)));
  }
}

TEST(Decode, StoredTransparencyOfBmps) {
  // Only a bit-field alpha is a BMP's transparency; the fixture's is half clear.
  const struct {
    const char* file;
    bool alpha;
  } cases[] = {{"bmp32.bmp", true}, {"bmp24.bmp", false}, {"bmp16.bmp", false}, {"bmp8.bmp", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    OpenFile file(DataPath(c.file));
    FileInfo info{};
    ASSERT_EQ(InspectFile(file.fd(), 0, 1, nullptr, nullptr, &info), 0);
    std::vector<uint8_t> alpha = {1};
    EXPECT_EQ(LoadTransparency(file.fd(), 0, 1, &alpha), 0);
    if (!c.alpha) {
      EXPECT_TRUE(alpha.empty());
      continue;
    }
    ASSERT_EQ(alpha.size(), size_t(info.width) * size_t(info.height));
    for (uint8_t a : alpha) ASSERT_EQ(a, 127);
  }
}

TEST(Decode, RleFourBitBmp) {
  // 4 x 2, bottom row first: a run of 4 pixels alternating 1 and 2, end of
  // line, then a literal of 3 pixels 3, 4, 5 and a run of one 6.
  const uint8_t file[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54 + 64, 0, 0, 0,  // file header
                          40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 0, 0, 0, 0, 0,
                          // 16 palette entries of grey 16 * i
                          0, 0, 0, 0, 16, 16, 16, 0, 32, 32, 32, 0, 48, 48, 48, 0, 64, 64, 64, 0, 80, 80, 80, 0, 96, 96,
                          96, 0, 112, 112, 112, 0, 128, 128, 128, 0, 144, 144, 144, 0, 160, 160, 160, 0, 176, 176, 176,
                          0, 192, 192, 192, 0, 208, 208, 208, 0, 224, 224, 224, 0, 240, 240, 240, 0,
                          // pixels
                          4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 1, 0x66, 0, 1};
  char name[] = "/tmp/imaging_rle4XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_EQ(::write(fd, file, sizeof file), ssize_t(sizeof file));
  ::close(fd);
  const Decoded d = Load(name);
  ::unlink(name);
  ASSERT_EQ(d.count, 0) << FirstError();
  ASSERT_EQ(d.header.biBitCount, 4);
  EXPECT_EQ(d.rows[0][0], 0x34);  // top row: 3, 4, 5, 6
  EXPECT_EQ(d.rows[0][1], 0x56);
  EXPECT_EQ(d.rows[1][0], 0x12);  // bottom row: 1, 2, 1, 2
  EXPECT_EQ(d.rows[1][1], 0x12);
}

}  // namespace
}  // namespace imaging::testing
