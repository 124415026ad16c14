// The sunken frame painter on a child window.
#include "frame_painter.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"

namespace {

using namespace platform;

constexpr COLORREF kInside = 0x00336699;

LRESULT FilledParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(FramePainter, PaintsAOnePixelSunkenFrameAndNeverErasesTheInside) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = FilledParent;
  wc.lpszClassName = "FRAMEPAINTERTEST";
  RegisterClassA(&wc);
  HWND parent =
      CreateWindowExA(0, "FRAMEPAINTERTEST", "", WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "FRAMEPAINTERTEST", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, parent, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  SetWindowLongPtrA(child, GWLP_WNDPROC, LONG_PTR(reinterpret_cast<uintptr_t>(&lm::fontstyler::FrameWindowProc)));
  HDC dc = GetDC(child);
  HBRUSH fill = CreateSolidBrush(kInside);
  const RECT all{0, 0, 40, 20};
  FillRect(dc, &all, fill);
  DeleteObject(fill);
  ReleaseDC(child, dc);
  EXPECT_EQ(SendMessageA(child, WM_ERASEBKGND, 0, 0), 1);
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(child);

  dc = GetDC(child);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  struct Case {
    int x, y;
    COLORREF want;
  };
  for (const Case& c : {Case{0, 19, shadow}, Case{0, 5, shadow}, Case{0, 0, shadow}, Case{20, 0, shadow},
                        Case{38, 0, shadow}, Case{39, 10, 0xFFFFFF}, Case{39, 19, 0xFFFFFF}, Case{20, 19, 0xFFFFFF},
                        Case{1, 19, 0xFFFFFF}, Case{20, 10, kInside}, Case{1, 1, kInside}, Case{38, 18, kInside}}) {
    EXPECT_EQ(GetPixel(dc, c.x, c.y), c.want) << c.x << "," << c.y;
  }
  ReleaseDC(child, dc);
  DestroyWindow(parent);
}

}  // namespace
