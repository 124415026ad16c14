// A pop-up whose entries are pictures: closed, its field shows the chosen
// entry's bitmap where a pop-up of names shows the entry's name; the entries
// keep their names for the item lists and the scripts that choose them.
#include <functional>

#include "platform/gdi.h"
#include "platform/windows.h"
#include "ui_windows.h"

namespace lm::host {

bool PaintPopupField(const DialogItem& item, const std::function<void(platform::HDC, const platform::RECT&)>& field) {
  using namespace platform;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(item.window, &paint);
  RECT r{};
  GetClientRect(item.window, &r);
  FillRect(dc, &r, GetSysColorBrush(item.enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  field(dc, r);
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  EndPaint(item.window, &paint);
  return true;
}

bool PaintPicturePopup(const DialogItem& item) {
  using namespace platform;
  return PaintPopupField(item, [&](HDC dc, const RECT& r) {
    RECT field = r;
    InflateRect(&field, -3, -2);
    // No entry chosen, or one past the pictures: the field stays empty.
    const int32_t shown = item.firstEntryPicture + int32_t(item.value) - 1;
    if (item.value < 1.0 || shown > item.lastEntryPicture) return;
    const HRGN clip = CreateRectRgn(field.left, field.top, field.right, field.bottom);
    SelectClipRgn(dc, clip);
    DrawItemBitmap(dc, item.pictureModule, shown, field, false, SRCCOPY, !item.enabled);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
  });
}

}  // namespace lm::host
