// The small "Launching Pelagon..." palette: a line of text and the spinning
// activity indicator, centred. The tool's tick closes it when a launch ends.
#pragma once

#include <cstdint>

#include "platform/windows_types.h"
#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int16_t kLaunchWindowDialog = 9001;
inline constexpr const char* kLaunchWindowTitle = "Launching Pelagon...";

// Opens the window (once); it stays until CloseLaunchWindow.
void OpenLaunchWindow();
// The open launch window, or none.
DialogWindow* LaunchWindow();
// Closes the launch window when one is open.
void CloseLaunchWindow();
// Moves `window` to the middle of its parent's rectangle, keeping its size.
void CenterInParent(platform::HWND window);

}  // namespace lm::macros
