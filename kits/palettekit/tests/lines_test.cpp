#include "palettekit/lines.h"

#include <gtest/gtest.h>

#include "palettekit_host.h"
#include "platform/windows.h"

namespace lm::palettekit {
namespace {

using namespace platform;

// A 16 x 16 colour bitmap in a memory context, filled with grey 128.
class Canvas {
 public:
  Canvas() {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    previous = SelectObject(dc, bitmap);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    const RECT all{0, 0, 16, 16};
    FillRect(dc, &all, grey);
    DeleteObject(grey);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
};

constexpr COLORREF kGrey = RGB(128, 128, 128);

TEST(Lines, ALineLeavesThePenAndItsEndPointAlone) {
  Canvas canvas;
  HGDIOBJ pen = GetCurrentObject(canvas.dc, OBJ_PEN);
  const Rgb red{200, 0, 0};
  DrawLineRgb(canvas.dc, Point16{2, 1}, Point16{2, 6}, &red, 0);  // v, h
  EXPECT_EQ(canvas.At(1, 2), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(5, 2), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(6, 2), kGrey);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);
  DrawLineRgb(canvas.dc, Point16{4, 1}, Point16{4, 6}, nullptr, kHostBlack);
  EXPECT_EQ(canvas.At(3, 4), RGB(0, 0, 0));
  DrawLineRgb(canvas.dc, Point16{6, 1}, Point16{6, 6}, nullptr, kHostButtonShadow);
  EXPECT_EQ(canvas.At(3, 6), GetSysColor(COLOR_BTNSHADOW));
  DrawLineRgb(canvas.dc, Point16{8, 1}, Point16{8, 6}, nullptr, 9);  // no such colour: no line
  EXPECT_EQ(canvas.At(3, 8), kGrey);
}

TEST(Lines, ARectFrameClosesAtItsCorners) {
  Canvas canvas;
  const Rgb blue{0, 0, 255};
  DrawRectFrame(canvas.dc, Rect16{2, 3, 9, 12}, &blue, 0);
  for (auto [x, y] : {std::pair{3, 2}, {11, 2}, {12, 2}, {12, 9}, {3, 9}, {3, 5}}) {
    EXPECT_EQ(canvas.At(x, y), RGB(0, 0, 255)) << x << "," << y;
  }
  EXPECT_EQ(canvas.At(7, 5), kGrey);
}

TEST(Lines, A3DFrameOnAContextIsLightBelowWhenInsetAndClampsItsColours) {
  Canvas canvas;
  const Rgb face{230, 100, 20};
  const Rect16 rect{2, 2, 12, 12};
  Draw3DFrameDC(canvas.dc, rect, 0, true, &face);
  EXPECT_EQ(canvas.At(2, 2), kGrey);  // thickness 0 draws nothing

  Draw3DFrameDC(canvas.dc, rect, 2, true, &face);
  const COLORREF light = RGB(255, 150, 70), dark = RGB(180, 50, 0);
  EXPECT_EQ(canvas.At(5, 12), light);  // bottom edge, pass 0
  EXPECT_EQ(canvas.At(5, 11), light);  // pass 1
  EXPECT_EQ(canvas.At(12, 5), light);  // right edge
  EXPECT_EQ(canvas.At(5, 2), dark);    // top edge
  EXPECT_EQ(canvas.At(3, 7), dark);    // left edge, pass 1
  EXPECT_EQ(canvas.At(6, 6), kGrey);

  Canvas raised;
  Draw3DFrameDC(raised.dc, rect, 1, false, &face);
  EXPECT_EQ(raised.At(5, 12), dark);
  EXPECT_EQ(raised.At(5, 2), light);
}

}  // namespace
}  // namespace lm::palettekit
