// The sharing pane's busy indicator (item 5053): started when a request
// goes out to the local server and stopped when its answer has come, or
// when nothing came for a while. It is shown standing still; it only keeps
// its timer while it runs.
#pragma once

#include <cstdint>

#include "platform/windows_types.h"
#include "sdk/sdk.h"

namespace lm::macros {

// The indicator's window: its timer runs from Start until Stop. Both do
// nothing for no window.
void StartActivityIndicator(platform::HWND window);
void StopActivityIndicator(platform::HWND window);
// True between a start and the stop that follows it.
bool ActivityIndicatorRunning();

// The window of the pane's indicator; none for no pane.
platform::HWND BusyIndicatorWindow(DialogWindow* pane);
// The pane's indicator, with the time it was started (busySince, in whole
// host seconds; 0 when stopped). Nothing happens for a pane without item 5053.
void StartBusyIndicator(DialogWindow* pane);
void StopBusyIndicator(DialogWindow* pane);
// How long the indicator waits for an answer before it stops by itself.
inline constexpr double kBusyTimeoutSeconds = 5.0;

}  // namespace lm::macros
