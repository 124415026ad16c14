// The model toolbar.
#include "color_toolbar.h"

#include "palettekit/bitmaps.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

using namespace platform;

// An image list of the bitmap's images side by side; null when the bitmap is missing.
HIMAGELIST ImagesOf(int32_t bitmapId) {
  return palettekit::LoadImageStrip(ModuleInstance, uint32_t(bitmapId), kToolbarImageWidth, kToolbarImageHeight);
}

void SetUpColorToolbar(HWND toolbar, const palettekit::ToolbarControl& control) {
  SetWindowLongA(toolbar, GWL_EXSTYLE, GetWindowLongA(toolbar, GWL_EXSTYLE) & ~LONG(WS_EX_NOPARENTNOTIFY));
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, 20, 0);
  SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(kToolbarImageWidth, kToolbarImageHeight));
  SendMessageA(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(27, 20));
  SendMessageA(toolbar, TB_SETPADDING, 0, MAKELPARAM(2, 5));
  SendMessageA(toolbar, TB_SETEXTENDEDSTYLE, 0, LPARAM(TBSTYLE_EX_DRAWDDARROWS));
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, LPARAM(reinterpret_cast<uintptr_t>(ImagesOf(control.bitmapId()))));
  SendMessageA(toolbar, TB_SETHOTIMAGELIST, 0, LPARAM(reinterpret_cast<uintptr_t>(ImagesOf(control.hotBitmapId()))));
}

}  // namespace

std::unique_ptr<palettekit::ToolbarControl> CreateColorToolbar(HWND dialog) {
  int bits = 32;
  if (HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr)) {
    bits = GetDeviceCaps(display, BITSPIXEL);
    DeleteDC(display);
  }
  auto control = std::make_unique<palettekit::ToolbarControl>(
      kToolbarItem, kModelButtons[0], bits >= 16 ? kToolbarBitmap : kToolbarBitmapFew, kToolbarImageWidth,
      kToolbarImageHeight, kToolbarBitmapFew);
  const HWND toolbar = GetDlgItem(dialog, kToolbarItem);
  if (toolbar == nullptr) return control;
  control->SetWindow(toolbar);
  SetUpColorToolbar(toolbar, *control);
  control->SetFlags(false, false);
  int32_t index = 0;
  for (int32_t id : kModelButtons) {
    uint32_t flags = 0;
    palettekit::ToolbarFlagsOfCode('v', flags);
    control->AddButton(id, index++, flags);
  }
  SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
  SendMessageA(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(27, 20));
  return control;
}

void DestroyColorToolbar(palettekit::ToolbarControl& control) {
  if (const HWND toolbar = control.window()) {
    for (UINT message : {TB_SETIMAGELIST, TB_SETHOTIMAGELIST}) {
      const LRESULT old = SendMessageA(toolbar, message, 0, 0);
      if (old != 0) ImageList_Destroy(reinterpret_cast<HIMAGELIST>(uintptr_t(old)));
    }
  }
  control.DestroyButtons();
}

}  // namespace lm::colors
