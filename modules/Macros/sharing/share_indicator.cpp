#include "sharing/share_indicator.h"

#include "palette_globals.h"
#include "platform/timers.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr platform::UINT_PTR kIndicatorTimer = 1;
constexpr platform::UINT kFramePeriodMs = 150;

// One flag for every indicator window, as they share their frames.
bool gStopRequested = true;

}  // namespace

platform::HWND BusyIndicatorWindow(DialogWindow* pane) {
  return pane != nullptr ? static_cast<platform::HWND>(Host().GetDialogItemWindow(pane, kBusyIndicator)) : nullptr;
}

void StartActivityIndicator(platform::HWND window) {
  if (window == nullptr) return;
  gStopRequested = false;
  platform::SetTimer(window, kIndicatorTimer, kFramePeriodMs, nullptr);
}

void StopActivityIndicator(platform::HWND window) {
  if (window == nullptr) return;
  gStopRequested = true;
  // Without frames to step through, the resting frame is reached at once.
  platform::KillTimer(window, kIndicatorTimer);
}

bool ActivityIndicatorRunning() { return !gStopRequested; }

void StartBusyIndicator(DialogWindow* pane) {
  platform::HWND window = BusyIndicatorWindow(pane);
  PaletteGlobals* globals = ModuleGlobals();
  if (window == nullptr || globals == nullptr) return;
  StartActivityIndicator(window);
  globals->busySince = uint32_t(Host().GetTimeSeconds());
}

void StopBusyIndicator(DialogWindow* pane) {
  platform::HWND window = BusyIndicatorWindow(pane);
  PaletteGlobals* globals = ModuleGlobals();
  if (window == nullptr || globals == nullptr) return;
  StopActivityIndicator(window);
  globals->busySince = 0;
}

}  // namespace lm::macros
