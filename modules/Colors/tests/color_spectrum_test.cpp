// The spectrum strip: its colours, its picture and its picks.
#include <gtest/gtest.h>

#include <vector>

#include "color_spectrum.h"
#include "colors_fixture.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"

namespace {

using namespace colors_test;
using namespace lm::colors;
using namespace platform;

std::vector<WPARAM> gPicked;
LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSpectrumPickedMessage) gPicked.push_back(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

class ColorSpectrum : public EngineTest {
 protected:
  ColorSpectrum() {
    RegisterColorSpectrumClass();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.lpszClassName = "SpectrumTestParent";
    RegisterClassA(&wc);
    parent_ =
        CreateWindowExA(0, "SpectrumTestParent", "", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    gPicked.clear();
  }
  ~ColorSpectrum() override {
    DestroyWindow(parent_);
    UnregisterClassA("SpectrumTestParent", nullptr);
    UnregisterColorSpectrumClass();
  }
  HWND Strip(int width, int height) {
    const HWND strip = CreateWindowExA(0, kSpectrumClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, parent_,
                                       reinterpret_cast<HMENU>(1159), nullptr, nullptr);
    SendMessageA(strip, WM_SETFONT, 0, 0);
    return strip;
  }
  // The strip's picture, top-down 0x00RRGGBB.
  std::vector<uint32_t> Picture(HWND strip, int w, int h) {
    const HBITMAP bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(strip, GWLP_USERDATA));
    if (bitmap == nullptr) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    HDC dc = GetDC(strip);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, UINT(h), pixels.data(), &info, DIB_RGB_COLORS), h);
    ReleaseDC(strip, dc);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
  HWND parent_ = nullptr;
};

TEST_F(ColorSpectrum, ThePictureRunsFromPaleToDark) {
  const HWND strip = Strip(102, 62);  // a 100 x 60 picture inside its border
  const std::vector<uint32_t> pixels = Picture(strip, 100, 60);
  ASSERT_EQ(pixels.size(), 6000u);
  auto at = [&](int x, int y) { return pixels[size_t(y) * 100 + size_t(x)]; };
  const uint32_t topLeft = at(0, 0);
  EXPECT_EQ(topLeft >> 16, 0xFFu);  // nearly white, leaning to red
  EXPECT_GE(topLeft & 0xFF, 0xF0u);
  EXPECT_LT(topLeft & 0xFF, 0xFFu);
  EXPECT_EQ(at(0, 29), 0xFF0000u);  // the last pale row is pure red
  const uint32_t bottomLeft = at(0, 59);
  EXPECT_LT(bottomLeft >> 16, 0x10u);  // nearly black
  EXPECT_GT(bottomLeft >> 16, 0u);
  EXPECT_EQ(bottomLeft & 0xFFFF, 0u);
  EXPECT_EQ(at(99, 29), 0xFF0000u);          // the hue turns all the way round
  EXPECT_EQ(at(33, 29) >> 8 & 0xFF, 0xFFu);  // green a third of the way
  for (int x : {0, 50, 99}) {
    for (int y : {0, 30, 59}) EXPECT_EQ(at(x, y), SpectrumPixel(x, y, 100, 60));
  }
}

TEST_F(ColorSpectrum, ATinyStripHasNoPictureAndPaintsGrey) {
  for (const auto& [w, h] : {std::pair{2, 2}, std::pair{1, 40}, std::pair{40, 2}}) {
    const HWND strip = Strip(w, h);
    EXPECT_EQ(GetWindowLongPtrA(strip, GWLP_USERDATA), 0) << w << "x" << h;
    DestroyWindow(strip);
  }
  const HWND strip = Strip(40, 3);  // one row inside its border
  EXPECT_NE(GetWindowLongPtrA(strip, GWLP_USERDATA), 0);
  // Without a picture (none is built before the dialog sets the font) the inside is light grey.
  const HWND bare = CreateWindowExA(0, kSpectrumClassName, "", WS_CHILD | WS_VISIBLE, 10, 100, 20, 20, parent_, nullptr,
                                    nullptr, nullptr);
  UpdateWindow(bare);
  HDC dc = GetDC(bare);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0xDC, 0xDC, 0xDC));
  EXPECT_EQ(GetPixel(dc, 18, 18), RGB(0xDC, 0xDC, 0xDC));
  EXPECT_NE(GetPixel(dc, 0, 0), RGB(0xDC, 0xDC, 0xDC));  // the sunken border
  ReleaseDC(bare, dc);
}

TEST_F(ColorSpectrum, AClickInsideSendsItsColorToTheParent) {
  const HWND strip = Strip(102, 62);
  SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 30));
  SendMessageA(strip, WM_MOUSEMOVE, 0, MAKELPARAM(50, 30));          // no button: no pick
  SendMessageA(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 30));  // on the border
  SendMessageA(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 60));
  ASSERT_EQ(gPicked.size(), 2u);
  EXPECT_EQ(gPicked[0], WPARAM(RGB(0xFF, 0, 0)));  // the pure row, as 0x00BBGGRR
  EXPECT_EQ(gPicked[1], WPARAM(SpectrumColorRef(99, 59, 100, 60)));
}

}  // namespace
