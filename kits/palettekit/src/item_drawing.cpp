#include "palettekit/item_drawing.h"

#include "platform/gdi.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

void DrawItemOffscreen(void* target, const Rect16& rect,
                       const std::function<void(DrawPortProcs& port, int32_t width, int32_t height)>& draw) {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (target == nullptr || width <= 0 || height <= 0) return;
  const auto dc = static_cast<platform::HDC>(target);
  const platform::HDC offscreen = platform::CreateCompatibleDC(dc);
  const platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, width, height);
  if (offscreen == nullptr || bitmap == nullptr) {
    if (bitmap != nullptr) platform::DeleteObject(bitmap);
    if (offscreen != nullptr) platform::DeleteDC(offscreen);
    return;
  }
  const platform::HGDIOBJ old = platform::SelectObject(offscreen, bitmap);
  const Rect16 whole{0, 0, int16_t(height), int16_t(width)};
  static constexpr uint8_t kWhite[3] = {255, 255, 255};
  Host().FillRectWithColor(offscreen, &whole, kWhite, 0);
  Host().FrameRectWithColor(offscreen, &whole, nullptr, kStandardBlack);
  const bool saved = Host().SaveDrawingState() == 0;
  if (Host().BeginDrawToDC(offscreen, 0, 1) == 0) draw(*ModuleHostGlobals->hostContext->drawPort, width, height);
  Host().EndDrawToDC(0);
  if (saved) Host().RestoreDrawingState(0);
  platform::BitBlt(dc, rect.left, rect.top, width, height, offscreen, 0, 0, platform::SRCCOPY);
  platform::SelectObject(offscreen, old);
  platform::DeleteObject(bitmap);
  platform::DeleteDC(offscreen);
}

}  // namespace lm::palettekit
