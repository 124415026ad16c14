#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "palettekit/bitmaps.h"
#include "palettekit/pane_drawing.h"
#include "palettekit_host.h"
#include "platform/windows.h"

namespace lm::palettekit {
namespace {

using namespace platform;

// An 8 x 8 DIB of 24 bits, all red.
std::vector<uint8_t> RedSquare() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 8;
  header.biHeight = 8;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::vector<uint8_t> dib(sizeof header);
  std::memcpy(dib.data(), &header, sizeof header);
  for (int i = 0; i < 8 * 8; ++i) dib.insert(dib.end(), {0, 0, 255});
  return dib;
}

constexpr COLORREF kCanvas = RGB(128, 128, 128), kPicture = RGB(255, 0, 0);

TEST(FramedBitmap, TheBitmapFillsTheRectangleAndTheFrameIsRaisedOnlyForStyleThree) {
  OnHost on;
  const std::vector<uint8_t> dib = RedSquare();
  const BlobResource blobs[] = {{kBitmapResourceType, 7, dib.data(), dib.size()}};
  ModuleResources module;
  module.blobs = ResourceList(blobs);
  ModuleInstance = &module;
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  struct {
    int32_t bitmap, style, frame;
    COLORREF inside, top, right;  // pixels (5, 5), (5, 2) and (9, 5)
  } const kCases[] = {
      {7, 3, 1, kPicture, light, dark},         // raised
      {7, 1, 1, kPicture, dark, light},         // sunken
      {7, 1, 0, kPicture, kPicture, kPicture},  // no frame
      {7, 0, 1, kCanvas, kCanvas, kCanvas},     // style 0: nothing
      {0, 3, 1, kCanvas, kCanvas, kCanvas},     // no bitmap: nothing
  };
  for (const auto& c : kCases) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, canvas);
    HBRUSH grey = CreateSolidBrush(kCanvas);
    const RECT all{0, 0, 16, 16};
    FillRect(dc, &all, grey);
    DeleteObject(grey);

    DrawFramedBitmap(dc, Rect16{2, 2, 10, 10}, c.bitmap, c.style, c.frame);
    EXPECT_EQ(GetPixel(dc, 5, 5), c.inside) << c.style << " " << c.frame;
    EXPECT_EQ(GetPixel(dc, 5, 2), c.top) << c.style << " " << c.frame;
    EXPECT_EQ(GetPixel(dc, 9, 5), c.right) << c.style << " " << c.frame;
    EXPECT_EQ(GetPixel(dc, 12, 5), kCanvas);  // nothing beyond the rectangle

    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
  }
  ModuleInstance = nullptr;
}

}  // namespace
}  // namespace lm::palettekit
