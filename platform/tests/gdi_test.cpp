// Drawing onto raster: shapes, raster operations, DIBs, regions, recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi.h"
#include "platform/windows.h"
#include "test_colors.h"

namespace platform {
namespace {

// A memory DC holding a colour bitmap, white to start with.
class Canvas {
 public:
  Canvas(int width, int height, int bpp = 32) {
    dc_ = CreateCompatibleDC(nullptr);
    // Room for a full palette: a grey ramp for the indexed depths.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    const BITMAPINFOHEADER header{40, width, height, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(info.data(), &header, sizeof header);
    for (int i = 0; i < 256; ++i) {
      const RGBQUAD grey{uint8_t(i * 255 / ((1 << std::min(bpp, 8)) - 1)), 0, 0, 0};
      const RGBQUAD entry{grey.rgbBlue, grey.rgbBlue, grey.rgbBlue, 0};
      std::memcpy(info.data() + sizeof header + size_t(i) * sizeof entry, &entry, sizeof entry);
    }
    bitmap_ =
        CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  void* bits() const { return bits_; }
  std::vector<COLORREF> Pixels(int width, int height) const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc_, x, y));
    }
    return out;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

class GdiTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetUserState(); }
};

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrushLeavingRightAndBottomOut) {
  Canvas c(8, 8);
  const HBRUSH red = CreateSolidBrush(kRed);
  const HGDIOBJ oldBrush = SelectObject(c.dc(), red);
  Rectangle(c.dc(), 1, 1, 5, 4);
  EXPECT_EQ(GetPixel(c.dc(), 1, 1), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 4, 3), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 2, 2), kRed);
  EXPECT_EQ(GetPixel(c.dc(), 3, 2), kRed);
  EXPECT_EQ(GetPixel(c.dc(), 5, 2), kWhite);
  EXPECT_EQ(GetPixel(c.dc(), 2, 4), kWhite);
  EXPECT_EQ(DeleteObject(red), FALSE);  // still selected
  SelectObject(c.dc(), oldBrush);
  EXPECT_EQ(DeleteObject(red), TRUE);

  // A line leaves out its last point.
  MoveToEx(c.dc(), 0, 6, nullptr);
  LineTo(c.dc(), 4, 6);
  EXPECT_EQ(GetPixel(c.dc(), 0, 6), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 3, 6), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 4, 6), kWhite);
}

TEST_F(GdiTest, EllipseAndPolygonStayInsideTheirBounds) {
  Canvas c(20, 20);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 2, 2, 12, 12);
  EXPECT_EQ(GetPixel(c.dc(), 7, 7), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 2, 2), kWhite);  // a corner of the box is outside the ellipse
  EXPECT_EQ(GetPixel(c.dc(), 12, 7), kWhite);
  EXPECT_EQ(GetPixel(c.dc(), 2, 7), kBlack);
  const POINT triangle[] = {{14, 2}, {19, 2}, {14, 7}};
  Polygon(c.dc(), triangle, 3);
  EXPECT_EQ(GetPixel(c.dc(), 15, 3), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 18, 6), kWhite);
}

TEST_F(GdiTest, XorDrawingTwiceRestoresThePixels) {
  Canvas c(24, 24);
  const HBRUSH tint = CreateSolidBrush(RGB(30, 140, 200));
  RECT band{0, 8, 24, 16};
  FillRect(c.dc(), &band, tint);
  const std::vector<COLORREF> before = c.Pixels(24, 24);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), tint);
  EXPECT_EQ(SetROP2(c.dc(), R2_XORPEN), R2_COPYPEN);
  auto draw = [&] {
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 23, 17);
    Rectangle(c.dc(), 3, 3, 20, 20);
    Ellipse(c.dc(), 5, 2, 22, 14);
    const POINT star[] = {{12, 1}, {20, 22}, {2, 8}, {22, 8}, {4, 22}};
    Polygon(c.dc(), star, 5);
  };
  draw();
  EXPECT_NE(c.Pixels(24, 24), before);
  draw();
  EXPECT_EQ(c.Pixels(24, 24), before);
}

TEST_F(GdiTest, BitBltAppliesTheTernaryRasterOperations) {
  const uint32_t P = 0x00F0CC, S = 0x33AA55, D = 0x0F0FF0;  // as 0xBBGGRR
  const struct {
    DWORD rop;
    uint32_t expected;
  } cases[] = {
      {SRCCOPY, S},
      {SRCAND, S & D},
      {SRCPAINT, S | D},
      {NOTSRCCOPY, ~S},
      {DSTINVERT, ~D},
      {SRCINVERT, S ^ D},
      {0x00AC0744, (S & ~P) | (D & P)},
      {0x00330008, ~S},
      {0x00CC0020, S},
      {PATCOPY, P},
      {PATINVERT, P ^ D},
      {MERGECOPY, P & S},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFF},
  };
  Canvas source(1, 1), dest(1, 1);
  SetPixel(source.dc(), 0, 0, S);
  const HBRUSH pattern = CreateSolidBrush(P);
  SelectObject(dest.dc(), pattern);
  for (const auto& c : cases) {
    SetPixel(dest.dc(), 0, 0, D);
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), c.expected & 0xFFFFFF) << std::hex << c.rop;
  }
  EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));  // needs a source
  EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
}

TEST_F(GdiTest, MonochromeMasksTakeTheTextAndBackgroundColours) {
  // 0 bits become the text colour and 1 bits the background colour.
  const uint8_t rows[2][2] = {{0x80, 0}, {0x40, 0}};  // rows are 2-byte padded
  const HBITMAP mask = CreateBitmap(2, 2, 1, 1, rows);
  const HDC maskDC = CreateCompatibleDC(nullptr);
  SelectObject(maskDC, mask);
  Canvas dest(2, 2);
  SetTextColor(dest.dc(), kRed);
  SetBkColor(dest.dc(), RGB(0, 0, 255));
  BitBlt(dest.dc(), 0, 0, 2, 2, maskDC, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dest.dc(), 1, 0), kRed);
  EXPECT_EQ(GetPixel(dest.dc(), 1, 1), RGB(0, 0, 255));

  // Colour to monochrome: the source's background colour becomes 1.
  SetBkColor(dest.dc(), kRed);
  BitBlt(maskDC, 0, 0, 2, 2, dest.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(maskDC, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(maskDC, 0, 0), kBlack);
  DeleteDC(maskDC);
  DeleteObject(mask);
}

TEST_F(GdiTest, DibRowsAreBottomUpAndPadded) {
  // 3 x 2, 24 bits: 9 bytes of pixels padded to 12. The first row in memory
  // is the bottom of the picture.
  uint8_t bits[24] = {};
  for (int x = 0; x < 3; ++x) {
    bits[x * 3 + 2] = 255;       // bottom row red (B, G, R order)
    bits[12 + x * 3 + 0] = 255;  // top row blue
  }
  bits[9] = 0xEE;  // padding is never read
  BITMAPINFO info{};
  info.bmiHeader = {40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  Canvas c(4, 4);
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(c.dc(), 2, 1), kRed);
  EXPECT_EQ(GetPixel(c.dc(), 3, 1), kWhite);

  // A negative height turns the rows top-down; a stretch doubles them.
  info.bmiHeader.biHeight = -2;
  StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), kRed);
  EXPECT_EQ(GetPixel(c.dc(), 3, 3), RGB(0, 0, 255));

  // GetDIBits hands the rows back bottom-up.
  uint8_t back[4 * 4 * 4] = {};
  BITMAPINFO ask{};
  ask.bmiHeader = {40, 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 4, back, &ask, DIB_RGB_COLORS), 4);
  EXPECT_EQ(back[2], 0);  // bottom-left: blue
  EXPECT_EQ(back[0], 255);
  EXPECT_EQ(back[48 + 2], 255);  // top-left: red

  // An 8-bit palette DIB, and a header that cannot be right.
  uint8_t indexed[4] = {1, 0, 0, 0};
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } palette{{40, 1, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {0, 255, 0, 0}}};
  SetDIBitsToDevice(c.dc(), 0, 0, 1, 1, 0, 0, 0, 1, indexed, reinterpret_cast<BITMAPINFO*>(&palette), DIB_RGB_COLORS);
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0, 255, 0));
  info.bmiHeader.biBitCount = 7;
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 1, 1, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  info.bmiHeader = {40, 1 << 20, 1 << 20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* huge = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &huge, nullptr, 0), nullptr);
  EXPECT_EQ(huge, nullptr);
}

TEST_F(GdiTest, DibSectionBitsAreThePixels) {
  Canvas c(2, 2, 8);
  auto* bits = static_cast<uint8_t*>(c.bits());
  ASSERT_NE(bits, nullptr);
  // The palette is the grey ramp; row 0 in memory is the bottom row.
  bits[0] = 0x80;
  EXPECT_EQ(GetPixel(c.dc(), 0, 1), RGB(0x80, 0x80, 0x80));
  SetPixel(c.dc(), 1, 0, kBlack);
  EXPECT_EQ(bits[4 + 1], 0);
}

TEST_F(GdiTest, PatternBrushesTileFromTheBrushOrigin) {
  const uint8_t rows[2][2] = {{0x40, 0}, {0x80, 0}};  // a 2 x 2 checker
  const HBITMAP checker = CreateBitmap(2, 2, 1, 1, rows);
  const HBRUSH brush = CreatePatternBrush(checker);
  DeleteObject(checker);  // the brush keeps its own copy
  Canvas c(4, 2);
  SetTextColor(c.dc(), kBlack);
  SetBkColor(c.dc(), kWhite);
  RECT all{0, 0, 4, 2};
  FillRect(c.dc(), &all, brush);
  EXPECT_EQ(c.Pixels(4, 2), (std::vector<COLORREF>{kBlack, kWhite, kBlack, kWhite, kWhite, kBlack, kWhite, kBlack}));
  DeleteObject(brush);
}

TEST_F(GdiTest, RegionsCombineTestAndClip) {
  const HRGN a = CreateRectRgn(0, 0, 10, 10);
  const HRGN b = CreateRectRgn(5, 5, 15, 15);
  const HRGN out = CreateRectRgn(0, 0, 0, 0);
  const struct {
    int mode;
    int kind;
    POINT in, out;
  } cases[] = {{RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
               {RGN_OR, COMPLEXREGION, {2, 2}, {12, 2}},
               {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}},
               {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}}};
  for (const auto& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
  }
  const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  const HRGN tri = CreatePolygonRgn(triangle, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(tri, 2, 2));
  EXPECT_FALSE(PtInRegion(tri, 8, 8));
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);

  Canvas c(12, 12);
  SelectClipRgn(c.dc(), tri);
  RECT all{0, 0, 12, 12};
  FillRect(c.dc(), &all, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(GetPixel(c.dc(), 1, 1), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 9, 9), kWhite);
  SelectClipRgn(c.dc(), nullptr);
  InvertRect(c.dc(), &all);
  EXPECT_EQ(GetPixel(c.dc(), 9, 9), kBlack);
  for (HRGN r : {a, b, out, tri}) EXPECT_TRUE(DeleteObject(r));
}

TEST_F(GdiTest, CopiesAndFillsKeepToBothBitmapsAndARectangularClip) {
  // Copies between the depths that go row by row, the destination and the
  // source each partly off their bitmap, under a rectangular clip: every
  // pixel is the source's where all three allow it and untouched elsewhere.
  constexpr int kW = 9, kH = 7;
  const RECT clip{1, 1, 8, 6};
  auto level = [](int x, int y) { return (x * 29 + y * 17) % 256; };
  for (int fromBpp : {8, 24, 32}) {
    for (int toBpp : {8, 24, 32}) {
      if ((fromBpp == 8) != (toBpp == 8)) continue;  // indexed to colour converts pixel by pixel
      Canvas from(kW, kH, fromBpp), to(kW, kH, toBpp);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int v = level(x, y);
          SetPixel(from.dc(), x, y, fromBpp == 8 ? RGB(v, v, v) : RGB(v, 255 - v, v / 2));
        }
      }
      const std::vector<COLORREF> source = from.Pixels(kW, kH), before = to.Pixels(kW, kH);
      IntersectClipRect(to.dc(), clip.left, clip.top, clip.right, clip.bottom);
      ASSERT_TRUE(BitBlt(to.dc(), -2, 2, kW, kH, from.dc(), 3, -1, SRCCOPY));
      const std::vector<COLORREF> after = to.Pixels(kW, kH);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int sx = x + 2 + 3, sy = y - 2 - 1;
          const bool copied = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && sx >= 0 &&
                              sx < kW && sy >= 0 && sy < kH;
          EXPECT_EQ(after[size_t(y * kW + x)], copied ? source[size_t(sy * kW + sx)] : before[size_t(y * kW + x)])
              << fromBpp << " to " << toBpp << " at " << x << ", " << y;
        }
      }
      if (toBpp == 32) {
        // A 32-bit pixel's fourth byte stays 0 whatever the source held there.
        const auto* bytes = static_cast<const uint8_t*>(to.bits());
        for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(bytes[4 * i + 3], 0) << i;
      }
      // A solid fill keeps to the clip as well.
      RECT all{-3, -3, kW + 3, kH + 3};
      FillRect(to.dc(), &all, GetStockObject(BLACK_BRUSH));
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
          EXPECT_EQ(GetPixel(to.dc(), x, y), inside ? kBlack : after[size_t(y * kW + x)]) << x << ", " << y;
        }
      }
    }
  }
  // A band of a DIB lands on its own rows only.
  uint8_t bits[4 * 4 * 3] = {};
  for (int row = 0; row < 4; ++row) bits[row * 12] = uint8_t(10 * (row + 1));  // blue of each row's first pixel
  BITMAPINFO info{};
  info.bmiHeader = {40, 4, -4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  Canvas c(4, 4);
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 1, 2, bits + 12, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), kWhite);
  EXPECT_EQ(GetPixel(c.dc(), 0, 1), RGB(0, 0, 20));
  EXPECT_EQ(GetPixel(c.dc(), 0, 2), RGB(0, 0, 30));
  EXPECT_EQ(GetPixel(c.dc(), 0, 3), kWhite);
}

TEST_F(GdiTest, RecordingListsTheCallsADrawMade) {
  Canvas c(10, 10);
  ClearRecordedGdiCalls();
  SetDCRecording(c.dc(), true);
  SetROP2(c.dc(), R2_NOT);
  MoveToEx(c.dc(), 1, 2, nullptr);
  LineTo(c.dc(), 8, 2);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "abc", 3, &size);
  ExtTextOutA(c.dc(), 3, 4, 0, nullptr, "abc", 3, nullptr);
  SetDCRecording(c.dc(), false);
  Rectangle(c.dc(), 0, 5, 5, 9);
  const auto& calls = RecordedGdiCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].name, "SetROP2");
  EXPECT_EQ(calls[0].args, (std::vector<long>{R2_NOT}));
  EXPECT_EQ(calls[2].name, "LineTo");
  EXPECT_EQ(calls[2].args, (std::vector<long>{8, 2}));
  EXPECT_EQ(calls[3].text, "abc");
  EXPECT_EQ(calls[3].dc, c.dc());
  EXPECT_GT(size.cx, 0);                      // measured with the stock font
  EXPECT_EQ(GetPixel(c.dc(), 4, 2), kBlack);  // recorded calls still draw

  // DCs made while the default is on record from the start.
  SetRecordingDefault(true);
  HDC screen = GetDC(nullptr);
  PatBlt(screen, 0, 0, 2, 2, BLACKNESS);
  SetRecordingDefault(false);
  EXPECT_EQ(RecordedGdiCalls().back().name, "PatBlt");
  ReleaseDC(nullptr, screen);
  HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(info, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(info, BITSPIXEL), 32);
  DeleteDC(info);
}

// A text call records its ink and whether what shows it cut any of it: its
// rectangle, the DC's clip or the pixels it draws on.
TEST_F(GdiTest, RecordedTextSaysWhetherItsInkWasCut) {
  Canvas c(60, 20);
  SelectObject(c.dc(), GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32A(c.dc(), "Mimic", 5, &size);
  const HRGN left = CreateRectRgn(0, 0, 10, 20);
  struct Case {
    const char* what;
    std::function<void()> draw;
    bool cut;
  } cases[] = {
      {"fits its rectangle",
       [&] {
         RECT r{2, 2, 2 + size.cx + 2, 18};
         DrawTextA(c.dc(), "Mimic", -1, &r, 0);
       },
       false},
      {"wider than its rectangle",
       [&] {
         RECT r{2, 2, 2 + size.cx / 2, 18};
         DrawTextA(c.dc(), "Mimic", -1, &r, 0);
       },
       true},
      {"lower than its rectangle",
       [&] {
         RECT r{2, 2, 58, 8};
         DrawTextA(c.dc(), "Mimic", -1, &r, 0);
       },
       true},
      {"past the bitmap's edge", [&] { TextOutA(c.dc(), 60 - size.cx / 2, 2, "Mimic", 5); }, true},
      {"inside the bitmap", [&] { TextOutA(c.dc(), 2, 2, "Mimic", 5); }, false},
      {"past its clipped rectangle",
       [&] {
         RECT r{2, 2, 8, 18};
         ExtTextOutA(c.dc(), 2, 2, ETO_CLIPPED | ETO_OPAQUE, &r, "Mimic", 5, nullptr);
       },
       true},
      {"past the DC's clip",
       [&] {
         SelectClipRgn(c.dc(), left);
         TextOutA(c.dc(), 2, 2, "Mimic", 5);
         SelectClipRgn(c.dc(), nullptr);
       },
       true},
  };
  for (const Case& one : cases) {
    ClearRecordedGdiCalls();
    SetDCRecording(c.dc(), true);
    one.draw();
    SetDCRecording(c.dc(), false);
    ASSERT_FALSE(RecordedGdiCalls().empty()) << one.what;
    const GdiCall& call = RecordedGdiCalls().back();
    EXPECT_EQ(call.text, "Mimic") << one.what;
    EXPECT_EQ(call.cut, one.cut) << one.what;
    EXPECT_GT(call.ink.right, call.ink.left) << one.what;
    EXPECT_GT(call.ink.bottom, call.ink.top) << one.what;
  }
  DeleteObject(left);
}

}  // namespace
}  // namespace platform
