// The page pictures: BMP files of both forms drawn pixel for pixel as an
// independent reader (ImageMagick) decodes them, and damaged files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dib.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "sdk/byte_order.h"

namespace lm::guidedsteps {
namespace {

using namespace platform;

const std::string kPictures = LUMARO_SOURCE_DIR "/modules/guidedsteps/tests/data/Wizards/WebWiz/";
const char* const kFiles[] = {"doc8.bmp", "doc4.bmp", "rgb24.bmp", "os2-8.bmp", "os2-24.bmp"};

// What DrawDib puts on a 24-bit surface, as RGB bytes row by row from the top.
std::vector<uint8_t> Drawn(const Dib& dib) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = dib.Width();
  info.bmiHeader.biHeight = -dib.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, surface);
  DrawDib(dc, dib, 0, 0, dib.Width(), dib.Height());
  std::vector<uint8_t> rgb;
  for (int y = 0; y < dib.Height(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) {
      const COLORREF color = GetPixel(dc, x, y);
      rgb.push_back(uint8_t(color & 0xFF));
      rgb.push_back(uint8_t(color >> 8 & 0xFF));
      rgb.push_back(uint8_t(color >> 16 & 0xFF));
    }
  }
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  return rgb;
}

TEST(Pictures, BothFormsDrawAsImageMagickDecodesThem) {
  if (!lm::testing::HasCommand("convert")) GTEST_SKIP() << "ImageMagick is missing";
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    Dib dib;
    std::string problem;
    ASSERT_TRUE(ReadDibFile(kPictures + name, dib, problem)) << problem;
    int status = 0;
    const std::string expected =
        lm::testing::RunCommand("convert '" + kPictures + name + "' -depth 8 rgb:-", &status, false);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> drawn = Drawn(dib);
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.size()), 0);
  }
}

TEST(Pictures, TruncatedAndLyingFilesAreRefusedBeforeAnythingIsRead) {
  for (const char* name : kFiles) {
    const std::vector<uint8_t> whole = lm::testing::ReadBytes(kPictures + name);
    Dib dib;
    std::string problem;
    ASSERT_TRUE(dib.Read(whole, problem)) << name;
    // Every shorter copy of the file.
    for (size_t length = 0; length < whole.size(); ++length) {
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + ptrdiff_t(length));
      EXPECT_FALSE(dib.Read(cut, problem)) << name << " cut to " << length;
      EXPECT_TRUE(dib.Empty());
    }
  }
  const std::vector<uint8_t> good = lm::testing::ReadBytes(kPictures + "rgb24.bmp");
  struct Lie {
    size_t offset;
    uint32_t value;
    const char* why;
  };
  const Lie lies[] = {
      {18, 0x7FFFFFFF, "its width or height is out of range"},   {22, 30000, "its rows run past the end of the file"},
      {18, 0xFFFFFFF0, "its width or height is out of range"},   {28, 7, "its bit count is not 1, 4, 8, 16, 24 or 32"},
      {46, 0x10000000, "its palette has more than 256 colours"}, {46, 200, "its palette runs past the end of the file"},
      {10, 0xFFFFFFFF, "its rows run past the end of the file"}, {14, 0xFFFFFFF0, "the file ends inside its header"},
  };
  for (const Lie& lie : lies) {
    std::vector<uint8_t> bad = good;
    if (lie.offset == 28) {
      StoreLE16(&bad[lie.offset], uint16_t(lie.value));
    } else {
      StoreLE32(&bad[lie.offset], lie.value);
    }
    Dib dib;
    std::string problem;
    EXPECT_FALSE(dib.Read(bad, problem)) << lie.why;
    EXPECT_EQ(problem, lie.why);
  }
  // A file without its file header starts with the info header.
  Dib bare;
  std::string problem;
  ASSERT_TRUE(bare.Read(std::vector<uint8_t>(good.begin() + 14, good.end()), problem)) << problem;
  EXPECT_EQ(bare.Width(), 11);
}

TEST(Pictures, AnImageWithoutColoursGetsTheFixedPalette) {
  Dib dib;
  std::string problem;
  ASSERT_TRUE(ReadDibFile(kPictures + "rgb24.bmp", dib, problem));
  const std::vector<RGBQUAD> palette = DibPalette(dib);
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[1].rgbRed, 32);  // red fastest
  EXPECT_EQ(palette[8].rgbGreen, 32);
  EXPECT_EQ(palette[64].rgbBlue, 64);
  EXPECT_EQ(palette[255].rgbRed, 224);
  EXPECT_EQ(DibColorCount(8, 0), 256u);
  EXPECT_EQ(DibRowBytes(11, 24), 36u);
  EXPECT_EQ(DibRowBytes(13, 4), 8u);
}

}  // namespace
}  // namespace lm::guidedsteps
