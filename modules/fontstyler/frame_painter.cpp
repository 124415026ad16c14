// The sunken frame painter.
#include "frame_painter.h"

#include "platform/gdi.h"
#include "platform/messages.h"

namespace lm::fontstyler {

platform::LRESULT FrameWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam) {
  if (message == platform::WM_ERASEBKGND) return 1;
  if (message != platform::WM_PAINT) return platform::DefWindowProcA(window, message, wParam, lParam);
  platform::PAINTSTRUCT paint{};
  platform::HDC dc = platform::BeginPaint(window, &paint);
  if (dc == nullptr) return 0;
  platform::RECT client{};
  platform::GetClientRect(window, &client);
  platform::HPEN shadow = platform::CreatePen(platform::PS_SOLID, 1, platform::GetSysColor(platform::COLOR_BTNSHADOW));
  platform::HGDIOBJ old = platform::SelectObject(dc, shadow);
  // Up the left edge and across the top.
  platform::MoveToEx(dc, client.left, client.bottom - 1, nullptr);
  platform::LineTo(dc, client.left, client.top);
  platform::LineTo(dc, client.right - 1, client.top);
  // Down the right edge and back along the bottom.
  platform::SelectObject(dc, platform::GetStockObject(platform::WHITE_PEN));
  platform::LineTo(dc, client.right - 1, client.bottom - 1);
  platform::LineTo(dc, client.left, client.bottom - 1);
  platform::SelectObject(dc, old);
  platform::DeleteObject(shadow);
  platform::EndPaint(window, &paint);
  return 0;
}

}  // namespace lm::fontstyler
