#include "palettekit/bitmaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/windows.h"

namespace lm::palettekit {
namespace {

using namespace platform;

constexpr int kWidth = 4, kHeight = 3;

// A 4 x 3 DIB of 24 bits, bottom-up, in the button-face colour with one red
// pixel at (1, 1).
std::vector<uint8_t> FaceWithRedDot() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::vector<uint8_t> dib(sizeof header);
  std::memcpy(dib.data(), &header, sizeof header);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const int stride = DibStride(kWidth, 24);
  for (int row = kHeight - 1; row >= 0; --row) {
    std::vector<uint8_t> line(size_t(stride), 0);
    for (int x = 0; x < kWidth; ++x) {
      const bool red = x == 1 && row == 1;
      line[size_t(x) * 3 + 0] = red ? 0 : GetBValue(face);
      line[size_t(x) * 3 + 1] = red ? 0 : GetGValue(face);
      line[size_t(x) * 3 + 2] = red ? 255 : GetRValue(face);
    }
    dib.insert(dib.end(), line.begin(), line.end());
  }
  return dib;
}

// The pixels of a bitmap, row by row from the top.
std::vector<COLORREF> Pixels(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return pixels;
}

TEST(Bitmaps, AResourceLoadsAsIsOrGreyedWithItsHighlightOffset) {
  const std::vector<uint8_t> dib = FaceWithRedDot();
  const BlobResource blobs[] = {{kBitmapResourceType, 7, dib.data(), dib.size()},
                                {kBitmapResourceType, 8, dib.data(), 20}};
  ModuleResources module;
  module.blobs = ResourceList(blobs);

  const COLORREF face = GetSysColor(COLOR_BTNFACE), red = RGB(255, 0, 0);
  HBITMAP plain = LoadBitmapResource(&module, 7, false);
  ASSERT_NE(plain, nullptr);
  std::vector<COLORREF> expected(kWidth * kHeight, face);
  expected[1 * kWidth + 1] = red;
  EXPECT_EQ(Pixels(plain), expected);
  DeleteObject(plain);

  HBITMAP greyed = LoadBitmapResource(&module, 7, true);
  ASSERT_NE(greyed, nullptr);
  expected[2 * kWidth + 2] = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(Pixels(greyed), expected);
  DeleteObject(greyed);

  EXPECT_EQ(LoadBitmapResource(&module, 9, false), nullptr);  // no such resource
  EXPECT_EQ(LoadBitmapResource(&module, 8, false), nullptr);  // cut short
}

}  // namespace
}  // namespace lm::palettekit
