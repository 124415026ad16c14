#include "palettekit/list_geometry.h"

#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

void GetVisibleListRange(DialogWindow* dialog, int32_t item, int32_t* first, int32_t* last) {
  if (first == nullptr || last == nullptr) return;
  if (dialog == nullptr || Host().GetListRowCount(dialog, item) <= 0) {
    *first = *last = 0;
    return;
  }
  Rect16 itemRect{}, rowRect{};
  Host().GetDialogItemRect(dialog, item, &itemRect);
  Host().GetListRowRect(dialog, item, 1, &rowRect);
  const int32_t rowHeight = rowRect.bottom - rowRect.top;
  if (rowHeight == 0) return;
  *first = Host().GetListTopRow(dialog, item);
  *last = *first + (itemRect.bottom - itemRect.top) / rowHeight - 1;
}

void HitTestDialogItem(DialogWindow* dialog, int32_t item, Rect16* out) {
  if (out == nullptr || dialog == nullptr) return;
  auto* window = static_cast<::platform::HWND>(Host().GetDialogItemWindow(dialog, item));
  auto* owner = static_cast<::platform::HWND>(Host().GetDialogItemWindow(dialog, 0));
  ::platform::RECT screen{};
  if (window == nullptr || owner == nullptr || !::platform::GetWindowRect(window, &screen)) return;
  ::platform::POINT topLeft{screen.left, screen.top}, bottomRight{screen.right, screen.bottom};
  ::platform::ScreenToClient(owner, &topLeft);
  ::platform::ScreenToClient(owner, &bottomRight);
  *out = Rect16{int16_t(topLeft.y), int16_t(topLeft.x), int16_t(bottomRight.y), int16_t(bottomRight.x)};
}

int32_t GetHostGlobalFlag() { return Host().IsControlKeyDown() != 0 ? 1 : 0; }

}  // namespace lm::palettekit
