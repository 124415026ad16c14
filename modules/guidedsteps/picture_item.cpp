// The picture item's own window procedure, put in front of the item's and
// given back when the dialog closes. The picture is read again at every
// paint, so what shows is what the file holds now.
#include "picture_item.h"

#include <string>
#include <vector>

#include "dib.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {
namespace {

using namespace platform;

HWND gPicture = nullptr;
WNDPROC gPreviousProc = nullptr;

std::string WindowText(HWND window) {
  std::vector<char> text(size_t(GetWindowTextLengthA(window)) + 1, '\0');
  GetWindowTextA(window, text.data(), int(text.size()));
  return text.data();
}

LRESULT PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT || window != gPicture) return CallWindowProcA(gPreviousProc, window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  Dib dib;
  std::string problem;
  const std::string path = WindowText(window);
  if (!path.empty() && path.size() < size_t(kTitleSize) && ReadDibFile(path, dib, problem)) {
    RECT client{};
    GetClientRect(window, &client);
    DrawDib(dc, dib, 0, 0, client.right - client.left, client.bottom - client.top);
    FrameRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
  }
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

void AttachPicture(DialogWindow* dialog) {
  auto* window = static_cast<HWND>(Host().GetDialogItemWindow(dialog, kItemPicture));
  if (window == nullptr || gPicture != nullptr) return;
  gPicture = window;
  gPreviousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(reinterpret_cast<uintptr_t>(&PictureProc))));
}

void DetachPicture(DialogWindow* dialog) {
  auto* window = static_cast<HWND>(Host().GetDialogItemWindow(dialog, kItemPicture));
  if (window == nullptr || window != gPicture) return;
  SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(reinterpret_cast<uintptr_t>(gPreviousProc)));
  gPicture = nullptr;
  gPreviousProc = nullptr;
}

}  // namespace lm::guidedsteps
