#include "palettekit/screen_points.h"

#include "platform/gdi.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

void GetMouseInClient(DialogWindow* dialog, Point16* out, int32_t item) {
  ::platform::POINT cursor{};
  ::platform::GetCursorPos(&cursor);
  auto* window = static_cast<::platform::HWND>(Host().GetDialogItemWindow(dialog, item));
  if (window != nullptr) ::platform::ScreenToClient(window, &cursor);
  *out = Point16{int16_t(cursor.y), int16_t(cursor.x)};
}

void PickScreenColor(RGBColor16* out) {
  *out = RGBColor16{};
  Point16 mouse{};
  Host().GetMousePoint(&mouse);
  ::platform::HDC screen = ::platform::GetDC(nullptr);
  if (screen == nullptr) return;
  const ::platform::COLORREF colour = ::platform::GetPixel(screen, mouse.h, mouse.v);
  ::platform::ReleaseDC(nullptr, screen);
  if (colour == ::platform::CLR_INVALID) return;
  // COLORREF holds red in its low byte.
  out->red = uint16_t((colour & 0xFF) * 257);
  out->green = uint16_t(((colour >> 8) & 0xFF) * 257);
  out->blue = uint16_t(((colour >> 16) & 0xFF) * 257);
}

}  // namespace lm::palettekit
