// A bitmap's colour table and bytes as a caller reads them, and bitmaps
// made from module resources.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_bitmap_bits.h"
#include "sdk/module_resources.h"

namespace platform {
namespace {

// A packed 4-bit DIB of `rows` (values top row first, stored bottom-up).
std::vector<uint8_t> PackedDib(int width, const std::vector<std::vector<uint8_t>>& rows) {
  const int height = int(rows.size()), stride = DibStride(width, 4);
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 16 * 4 + size_t(stride) * size_t(height), 0);
  const BITMAPINFOHEADER header{40, width, height, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
  std::memcpy(dib.data(), &header, sizeof header);
  for (int i = 0; i < 16; ++i) {
    const RGBQUAD entry{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i), 0};
    std::memcpy(dib.data() + sizeof header + 4 * size_t(i), &entry, 4);
  }
  uint8_t* bits = dib.data() + sizeof header + 64;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t& byte = bits[size_t(height - 1 - y) * size_t(stride) + size_t(x / 2)];
      byte |= uint8_t(x % 2 == 0 ? rows[size_t(y)][size_t(x)] << 4 : rows[size_t(y)][size_t(x)]);
    }
  }
  return dib;
}

TEST(BitmapBits, ColourTableAndTopRowFirstBytes) {
  const std::vector<uint8_t> dib = PackedDib(3, {{1, 2, 3}, {4, 5, 6}});
  constexpr uint32_t kId = 77;
  const lm::BlobResource blobs[] = {{kBitmapResourceType, kId, dib.data(), dib.size()},
                                    {kBitmapResourceType, kId + 1, dib.data(), dib.size() - 1}};
  const lm::ModuleResources resources{.blobs = lm::ResourceList(blobs)};
  const HBITMAP bitmap = LoadBitmapA(&resources, MAKEINTRESOURCEA(kId));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(LoadBitmapA(&resources, MAKEINTRESOURCEA(kId + 1)), nullptr);  // cut short
  EXPECT_EQ(LoadBitmapA(&resources, MAKEINTRESOURCEA(kId + 2)), nullptr);

  BITMAP info{};
  ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
  ASSERT_EQ(info.bmWidthBytes, 4);
  std::vector<uint8_t> bytes(8, 0xEE);
  EXPECT_EQ(GetBitmapBits(bitmap, LONG(bytes.size()), bytes.data()), 8);
  EXPECT_EQ(bytes[0], 0x12);  // the top row first
  EXPECT_EQ(bytes[1], 0x30);
  EXPECT_EQ(bytes[4], 0x45);
  EXPECT_EQ(bytes[5], 0x60);
  EXPECT_EQ(GetBitmapBits(bitmap, 5, bytes.data()), 5);  // no more than asked
  EXPECT_EQ(GetBitmapBits(nullptr, 8, bytes.data()), 0);

  const HDC dc = CreateCompatibleDC(nullptr);
  RGBQUAD table[20]{};
  const HBITMAP deep = CreateCompatibleBitmap(GetDC(nullptr), 2, 2);  // 32 bits: no colour table
  const HGDIOBJ previous = SelectObject(dc, deep);
  EXPECT_EQ(GetDIBColorTable(dc, 0, 16, table), 0u);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetDIBColorTable(dc, 0, 20, table), 16u);
  EXPECT_EQ(table[3].rgbBlue, 48);
  EXPECT_EQ(table[3].rgbGreen, 255 - 48);
  EXPECT_EQ(GetDIBColorTable(dc, 14, 5, table), 2u);
  EXPECT_EQ(table[0].rgbRed, 14);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(deep);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace platform
