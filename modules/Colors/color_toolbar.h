// The model toolbar of dialog 1000: four drop-down buttons (CMYK, RGB, HSL
// and the libraries) whose menus choose the pane.
#pragma once

#include <cstdint>
#include <memory>

#include "palettekit/toolbar_control.h"
#include "platform/windows.h"

namespace lm::colors {

inline constexpr int32_t kToolbarItem = 1102;
inline constexpr int32_t kToolbarBitmap = 1517;     // displays of 16 bits or more
inline constexpr int32_t kToolbarBitmapFew = 1518;  // fewer colours, and the hot images
inline constexpr int32_t kToolbarImageWidth = 25;
inline constexpr int32_t kToolbarImageHeight = 18;
inline constexpr int32_t kModelButtons[] = {1565, 1566, 1567, 1568};

// The toolbar object for the dialog's item 1102, its images chosen by the
// display's depth and its four buttons added.
std::unique_ptr<palettekit::ToolbarControl> CreateColorToolbar(platform::HWND dialog);
// The toolbar's image lists and button records freed, as the dialog closes.
void DestroyColorToolbar(palettekit::ToolbarControl& control);

}  // namespace lm::colors
