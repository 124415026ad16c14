// The model toolbar.
#include "color_toolbar.h"

#include <iterator>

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
  control->Attach(dialog);
  const HWND toolbar = control->window();
  if (toolbar == nullptr) return control;
  // The colour manager's own images: by the display's depth, and hot ones.
  SendMessageA(toolbar, TB_SETPADDING, 0, MAKELPARAM(2, 5));
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, LPARAM(reinterpret_cast<uintptr_t>(ImagesOf(control->bitmapId()))));
  SendMessageA(toolbar, TB_SETHOTIMAGELIST, 0, LPARAM(reinterpret_cast<uintptr_t>(ImagesOf(control->hotBitmapId()))));
  // The item keeps the height its template gives it: no auto-size.
  for (size_t i = 0; i < std::size(kModelButtons); ++i) {
    control->AddButton(kModelButtons[i], int32_t(i), palettekit::kToolbarDropDown);
  }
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
