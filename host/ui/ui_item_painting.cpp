// Items the host draws itself into their windows: picture buttons from the
// module's bitmaps, colour swatches and sliders.
#include <algorithm>
#include <cmath>

#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/procs/ui_types.h"
#include "ui_internal.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

using namespace platform;

// A picture button: its bitmap in the middle of the item. On, it shows its
// on bitmap, or without one the off bitmap in inverted colours (pressed in);
// disabled, its disabled bitmap, or without one the shown bitmap greyed.
void DrawPictureButton(HDC dc, const RECT& r, const DialogItem& item) {
  const bool on = item.value != 0.0;
  const bool ownDisabled = !item.enabled && item.pictureDisabled != 0;
  const int32_t shown = ownDisabled ? item.pictureDisabled : on && item.pictureOn != 0 ? item.pictureOn : item.picture;
  const bool inverted = on && shown == item.picture && item.pictureOn == 0 && !ownDisabled;
  DrawItemBitmap(dc, item.pictureModule, shown, r, true, inverted ? NOTSRCCOPY : SRCCOPY,
                 !item.enabled && !ownDisabled);
}

// A colour item: a swatch of its colour in a frame, the frame grey when the
// item cannot be used.
void DrawColorSwatch(HDC dc, RECT r, const DialogItem& item) {
  const auto rgb = uint32_t(item.value);
  const HBRUSH fill = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  FillRect(dc, &r, fill);
  DeleteObject(fill);
  FrameRect(dc, &r, GetSysColorBrush(item.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

// A slider: a groove across the middle and the thumb where the value lies
// in the item's range.
void DrawSlider(HDC dc, const RECT& r, const DialogItem& item) {
  constexpr int kThumbWidth = 10;
  const int middle = r.bottom / 2;
  RECT groove{kThumbWidth / 2, middle - 2, std::max<int>(r.right - kThumbWidth / 2, kThumbWidth / 2 + 1), middle + 2};
  DrawEdge(dc, &groove, EDGE_SUNKEN, BF_RECT);
  const double span = item.maximum - item.minimum;
  const double part = span > 0 ? std::clamp((item.value - item.minimum) / span, 0.0, 1.0) : 0.0;
  const int left = int(std::lround(part * std::max<int>(r.right - kThumbWidth, 0)));
  RECT thumb{left, std::max(middle - 8, 0), left + kThumbWidth, std::min<int>(middle + 8, r.bottom)};
  FillRect(dc, &thumb, GetSysColorBrush(item.enabled ? COLOR_BTNFACE : COLOR_GRAYTEXT));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace

bool DrawItemBitmap(HDC dc, InstanceHandle module, int32_t bitmap, const RECT& r, bool centred, DWORD rop,
                    bool greyed) {
  const HBITMAP picture = LoadBitmapResource(module, bitmap);
  if (picture == nullptr) return false;
  BITMAP size{};
  const bool drawn = GetObjectA(picture, sizeof size, &size) != 0;
  if (drawn) {
    const int x = centred ? r.left + (r.right - r.left - size.bmWidth) / 2 : r.left;
    const int y = r.top + (r.bottom - r.top - size.bmHeight) / 2;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ was = SelectObject(source, picture);
    BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, rop);
    SelectObject(source, was);
    DeleteDC(source);
    // The platform's greyed look: every other pixel gives way to the face colour.
    if (greyed) {
      const COLORREF face = GetSysColor(COLOR_BTNFACE);
      for (int v = 0; v < size.bmHeight; ++v) {
        for (int h = v % 2; h < size.bmWidth; h += 2) SetPixel(dc, x + h, y + v, face);
      }
    }
  }
  DeleteObject(picture);
  return drawn;
}

bool TakeItemPicture(DialogItem& item, UINT message, WPARAM instance, LPARAM bitmap) {
  int32_t* look = message == HCM_SET_IMAGE_OFF        ? &item.picture
                  : message == HCM_SET_IMAGE_ON       ? &item.pictureOn
                  : message == HCM_SET_IMAGE_DISABLED ? &item.pictureDisabled
                                                      : nullptr;
  if (look == nullptr) return false;
  // The instance is the module's own handle, as it names its resources by.
  item.pictureModule = reinterpret_cast<InstanceHandle>(instance);
  *look = int32_t(bitmap);
  return true;
}

bool PaintHostDrawnItem(const DialogItem& item) {
  // Check boxes and radio buttons given bitmaps are drawn as pictures too.
  const bool pictured = item.kind == DialogItemKind::kPicture || item.kind == DialogItemKind::kCheckBox ||
                        item.kind == DialogItemKind::kRadio;
  const bool picture = pictured && item.picture != 0;
  if (item.kind == DialogItemKind::kPopup && item.firstEntryPicture != 0) return PaintPicturePopup(item);
  if (item.kind == DialogItemKind::kPopup && item.strokeChooser) return PaintStrokeChooser(item);
  if (!picture && item.kind != DialogItemKind::kColor && item.kind != DialogItemKind::kSlider) return false;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(item.window, &paint);
  RECT r{};
  GetClientRect(item.window, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (picture) DrawPictureButton(dc, r, item);
  if (item.kind == DialogItemKind::kColor) DrawColorSwatch(dc, r, item);
  if (item.kind == DialogItemKind::kSlider) DrawSlider(dc, r, item);
  EndPaint(item.window, &paint);
  return true;
}

}  // namespace lm::host
