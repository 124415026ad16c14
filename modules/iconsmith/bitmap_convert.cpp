// Reading a caller's bitmap through a memory DC, and making the result.
#include "bitmap_convert.h"

#include <array>
#include <cstring>

#include "platform/gdi.h"
#include "platform/gdi_bitmap_bits.h"

namespace lm::iconsmith {

using namespace platform;

BmpData ReadBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0 ||
      (info.bmBitsPixel != 4 && info.bmBitsPixel != 8) || info.bmWidth <= 0 || info.bmHeight <= 0)
    return BmpData(16, 16, 255);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  std::array<RGBQUAD, 256> table{};
  const UINT entries = GetDIBColorTable(dc, 0, 1u << info.bmBitsPixel, table.data());
  SelectObject(dc, previous);
  DeleteDC(dc);
  std::array<uint8_t, 256> indices{};
  for (UINT i = 0; i < entries; ++i) {
    const int match = CBmpColors::Match(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
    indices[i] = uint8_t(match < 0 ? 0 : match);
  }
  const size_t rowBytes = size_t(info.bmWidthBytes);
  std::vector<uint8_t> bits(rowBytes * size_t(info.bmHeight));
  if (GetBitmapBits(bitmap, LONG(bits.size()), bits.data()) != LONG(bits.size())) return BmpData(16, 16, 255);
  BmpData grid(info.bmWidth, info.bmHeight);
  for (int y = 0; y < info.bmHeight; ++y) {
    const uint8_t* row = bits.data() + size_t(y) * rowBytes;
    for (int x = 0; x < info.bmWidth; ++x) {
      const uint8_t value = info.bmBitsPixel == 8 ? row[x] : uint8_t(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF);
      grid.SetPixel(x, y, indices[value]);
    }
  }
  return grid;
}

HBITMAP MakeBitmap(const BmpData& grid) {
  if (grid.width() <= 0 || grid.height() <= 0) return nullptr;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), grid.width(), grid.height(), 1, 8, BI_RGB, 0, 0, 0, 256, 256};
  for (int i = 0; i < 256; ++i) {
    const ColorRef c = CBmpColors::Color(i);
    info.colors[i] = RGBQUAD{BYTE((c >> 16) & 0xFF), BYTE((c >> 8) & 0xFF), BYTE(c & 0xFF), 0};
  }
  const HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  const HBITMAP bitmap =
      CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr || bits == nullptr) return nullptr;
  // Positive height: the rows are stored bottom-up.
  const size_t stride = size_t(DibStride(grid.width(), 8));
  auto* out = static_cast<uint8_t*>(bits);
  for (int y = 0; y < grid.height(); ++y) {
    std::memcpy(out + size_t(grid.height() - 1 - y) * stride, grid.bytes().data() + size_t(y) * size_t(grid.width()),
                size_t(grid.width()));
  }
  return bitmap;
}

}  // namespace lm::iconsmith
