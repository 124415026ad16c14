// A window procedure that paints a child window as a sunken one-pixel
// frame: shadow along the left and top edges, white along the right and
// bottom; the window's inside is never erased.
#pragma once

#include "platform/windows.h"

namespace lm::fontstyler {

platform::LRESULT FrameWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam);

}  // namespace lm::fontstyler
