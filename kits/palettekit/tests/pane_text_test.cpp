#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "palettekit/pane_drawing.h"
#include "palettekit_host.h"
#include "platform/fonts.h"
#include "platform/windows.h"

namespace lm::palettekit {
namespace {

using namespace platform;

constexpr int kCanvasWidth = 120, kCanvasHeight = 24;

// A white canvas in a memory context, its pixels read back after drawing.
class TextCanvas {
 public:
  TextCanvas() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, kCanvasWidth, kCanvasHeight);
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, kCanvasWidth, kCanvasHeight};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~TextCanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  HDC dc() const { return dc_; }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < kCanvasHeight; ++y)
      for (int x = 0; x < kCanvasWidth; ++x) out.push_back(GetPixel(dc_, x, y));
    return out;
  }
  // The longest run of non-white pixels on any row.
  int LongestRun() const {
    int longest = 0;
    for (int y = 0; y < kCanvasHeight; ++y) {
      int run = 0;
      for (int x = 0; x < kCanvasWidth; ++x) {
        run = GetPixel(dc_, x, y) != RGB(255, 255, 255) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    return longest;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

const Rect16 kPaneRect{0, 0, kCanvasHeight, kCanvasWidth};

// The flags choose the font: an underline runs under the whole text (the
// plain text has no run that long), the alternate flag draws in the host's
// second interface font, and with both the underline comes in italic.
TEST(PaneText, TheFlagsChooseTheFontAndTheContextKeepsItsOwn) {
  OnHost on;
  const char* text = "iiii llll";
  TextCanvas plain, underlined, alternate, inAlt, both;
  const HGDIOBJ before = GetCurrentObject(plain.dc(), OBJ_FONT);
  const int32_t width = DrawPaneText(plain.dc(), text, kPaneRect, 5, 0);
  EXPECT_GT(width, 20);
  EXPECT_EQ(GetCurrentObject(plain.dc(), OBJ_FONT), before);
  EXPECT_EQ(GetBkMode(plain.dc()), OPAQUE);

  EXPECT_EQ(DrawPaneText(underlined.dc(), text, kPaneRect, 5, 0, true), width);
  EXPECT_LT(plain.LongestRun(), width * 3 / 4);
  EXPECT_GE(underlined.LongestRun(), width - 2);

  DrawPaneText(alternate.dc(), text, kPaneRect, 5, 0, false, true);
  DrawPaneTextInFont(inAlt.dc(), text, kPaneRect, 5, 0, static_cast<HFONT>(on.host.procs().GetAltUIFont()));
  EXPECT_EQ(alternate.Pixels(), inAlt.Pixels());
  EXPECT_NE(alternate.Pixels(), plain.Pixels());

  DrawPaneText(both.dc(), text, kPaneRect, 5, 0, true, true);
  EXPECT_GE(both.LongestRun(), width * 3 / 4);
  EXPECT_NE(both.Pixels(), underlined.Pixels()) << "the underlined alternate is italic";
}

// The copies are the interface font changed in weight, slant and underline
// only.
TEST(PaneText, FontCopiesChangeOnlyWeightSlantAndUnderline) {
  OnHost on;
  LOGFONTA ui{};
  ASSERT_NE(GetObjectA(static_cast<HFONT>(on.host.procs().GetUIFont()), sizeof ui, &ui), 0);
  struct {
    HFONT (*make)();
    LONG weight;
    BYTE italic, underline;
  } const kCases[] = {
      {MakeBoldFont, FW_BOLD, 0, 0},
      {MakeBoldItalicFont, FW_BOLD, 1, 0},
      {MakeUnderlinedFont, ui.lfWeight, 0, 1},
      {MakeUnderlinedItalicFont, ui.lfWeight, 1, 1},
  };
  for (const auto& c : kCases) {
    const HFONT font = c.make();
    ASSERT_NE(font, nullptr);
    LOGFONTA made{};
    ASSERT_NE(GetObjectA(font, sizeof made, &made), 0);
    EXPECT_EQ(made.lfWeight, c.weight);
    EXPECT_EQ(made.lfItalic, c.italic);
    EXPECT_EQ(made.lfUnderline, c.underline);
    EXPECT_EQ(made.lfHeight, ui.lfHeight);
    EXPECT_STREQ(made.lfFaceName, ui.lfFaceName);
    DeleteObject(font);
  }
}

}  // namespace
}  // namespace lm::palettekit
