// The sharing pane's activity indicator and activity bar: the frames, the
// rest after a stop, the shared bitmaps, the key colour drawn clear, and the
// bar's lit cell.
#include "sharing/share_indicator.h"
#include "macros_fixture.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sharing/share_ids.h"
#include "sharing/share_pane.h"
#include "sharing/share_state.h"

namespace lm::macros::testing {
namespace {

using platform::HWND;

class ShareIndicatorTest : public MacrosTest {
 protected:
  ShareIndicatorTest() {
    LoadSample();
    globals().share.sharingDisabled = 1;
    // The test's own copy of the module's code keeps its indicator state from case to case.
    FreeActivityIndicators();
    OpenSharePaneWindow(1);
    pane_ = globals().share.sharingPalette;
    indicator_ = BusyIndicatorWindow(pane_);
    for (int32_t i = 0; i < 25; ++i) ids_[i] = kIndicatorFrameFirst + i % kIndicatorFrames;
  }
  static void Tick(HWND window, int times = 1) {
    for (int i = 0; i < times; ++i) platform::SendMessageA(window, platform::WM_TIMER, 1, 0);
  }
  // The colour of a pixel of the window once it has painted itself.
  static platform::COLORREF Painted(HWND window, int x, int y) {
    platform::InvalidateRect(window, nullptr, platform::TRUE);
    platform::UpdateWindow(window);
    platform::HDC dc = platform::GetDC(window);
    const platform::COLORREF colour = platform::GetPixel(dc, x, y);
    platform::ReleaseDC(window, dc);
    return colour;
  }

  DialogWindow* pane_ = nullptr;
  HWND indicator_ = nullptr;
  int32_t ids_[25] = {};
};

TEST_F(ShareIndicatorTest, ShownItStandsOnFrameZeroAndStoppedItRestsOnFrameFour) {
  ASSERT_NE(indicator_, nullptr);
  // The pane showed it right after making it.
  EXPECT_EQ(ActivityIndicatorFrame(), 0);
  EXPECT_FALSE(ActivityIndicatorRunning());
  StartActivityIndicator(indicator_);
  Tick(indicator_, 7);
  EXPECT_EQ(ActivityIndicatorFrame(), 1);
  StopActivityIndicator(indicator_);
  Tick(indicator_, 3);
  EXPECT_EQ(ActivityIndicatorFrame(), 4);
  // Frame 5 is never reached: the indicator rests on frame 4.
  Tick(indicator_);
  EXPECT_EQ(ActivityIndicatorFrame(), 4);
  // More than 20 frames are cut to 20: twenty steps come round to frame 0.
  HWND bar = CreateActivityIndicator(pane_, 0, 0, 32, 32, 25, ids_, kActivityBar, ModuleInstance);
  ASSERT_NE(bar, nullptr);
  StartActivityIndicator(bar);
  Tick(bar, 20);
  EXPECT_EQ(ActivityIndicatorFrame(), 0);
  EXPECT_NE(ActivityIndicatorBitmap(19), nullptr);
  EXPECT_EQ(ActivityIndicatorBitmap(20), nullptr);
}

TEST_F(ShareIndicatorTest, TheBitmapsGoWithTheLastIndicatorAndComeBackWithTheNext) {
  ASSERT_NE(indicator_, nullptr);
  HWND second = CreateActivityIndicator(pane_, 0, 0, 32, 32, 6, ids_, kActivityBar, ModuleInstance);
  ASSERT_NE(second, nullptr);
  platform::DestroyWindow(second);
  EXPECT_NE(ActivityIndicatorBitmap(0), nullptr);
  platform::DestroyWindow(indicator_);
  EXPECT_EQ(ActivityIndicatorBitmap(0), nullptr);
  HWND again = CreateActivityIndicator(pane_, 0, 0, 32, 32, 6, ids_, kSearchButton, ModuleInstance);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(ActivityIndicatorBitmap(5), nullptr);
  platform::DestroyWindow(again);
}

TEST_F(ShareIndicatorTest, KeyColouredPixelsShowTheGroundAndTheRestTheFrame) {
  ASSERT_NE(indicator_, nullptr);
  uint8_t key[3] = {};
  ASSERT_TRUE(GetBitmapKeyColor(ActivityIndicatorBitmap(0), indicator_, key));
  EXPECT_EQ(key[0], 255);  // blue
  EXPECT_EQ(key[1], 0);
  EXPECT_EQ(key[2], 255);  // red
  const platform::COLORREF ground = platform::GetSysColor(4);
  EXPECT_EQ(Painted(indicator_, 0, 0), ground);
  EXPECT_EQ(Painted(indicator_, 16, 16), ground);
  // Frame 0 lights its first dot; the others are dark grey.
  EXPECT_EQ(Painted(indicator_, 15, 4), platform::RGB(40, 90, 200));
  EXPECT_EQ(Painted(indicator_, 24, 10), platform::RGB(90, 90, 90));
}

TEST_F(ShareIndicatorTest, TheBarLightsOneCellAfterAnotherAndANarrowBarNone) {
  ASSERT_NE(pane_, nullptr);
  platform::HDC screen = platform::GetDC(nullptr);
  platform::HDC dc = platform::CreateCompatibleDC(screen);
  platform::HBITMAP bits = platform::CreateCompatibleBitmap(screen, 40, 8);
  platform::HGDIOBJ old = platform::SelectObject(dc, bits);
  const Rect16 wide{0, 0, 8, 40};
  procs().MoveDialogItem(pane_, kActivityBar, &wide);
  DialogDrawItemRecord record{dc, wide};
  // Which of the four cells is lit, 0 for none.
  auto draw = [&] {
    DrawActivityBar(pane_, record, kActivityBar);
    int lit = 0;
    for (int cell = 1; cell <= 4; ++cell) {
      if (platform::GetPixel(dc, 3 + 7 * (cell - 1), 4) == platform::RGB(255, 0, 0)) lit = lit == 0 ? cell : -1;
    }
    return lit;
  };
  // Where the bar stands depends on its drawings so far: after the one with none lit it starts at 2.
  int lit = draw();
  for (int i = 0; i < 5 && lit != 0; ++i) lit = draw();
  ASSERT_EQ(lit, 0);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(draw());
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 0, 2}));
  // Under 16 pixels: only the ground.
  const Rect16 narrow{0, 0, 8, 15};
  procs().MoveDialogItem(pane_, kActivityBar, &narrow);
  record.rect = narrow;
  const platform::COLORREF ground = platform::GetPixel(dc, 0, 0);
  DrawActivityBar(pane_, record, kActivityBar);
  for (int x = 0; x < 15; ++x) EXPECT_EQ(platform::GetPixel(dc, x, 4), ground) << x;
  platform::SelectObject(dc, old);
  platform::DeleteObject(bits);
  platform::DeleteDC(dc);
  platform::ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace lm::macros::testing
