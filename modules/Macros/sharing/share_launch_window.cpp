#include "sharing/share_launch_window.h"

#include <cstdio>

#include "macros_ids.h"
#include "platform/windows.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr int32_t kShownIndicatorSize = 25;

DialogWindow* gLaunchWindow = nullptr;

int32_t LaunchWindowProc(DialogWindow* dialog, int32_t, uint32_t code, void*) {
  if (code == TM_DIALOG_CLOSING) {
    if (dialog == gLaunchWindow) gLaunchWindow = nullptr;
    return 0;
  }
  if (code != TM_DIALOG_INIT) return 0;
  int32_t frames[kIndicatorFrames];
  for (int32_t i = 0; i < kIndicatorFrames; ++i) frames[i] = kIndicatorFrameFirst + i;
  if (platform::HWND indicator = CreateActivityIndicator(dialog, 0, 0, kIndicatorSize, kIndicatorSize, kIndicatorFrames,
                                                         frames, kBusyIndicator, ModuleInstance)) {
    platform::MoveWindow(indicator, 0, 0, kShownIndicatorSize, kShownIndicatorSize, platform::TRUE);
    CenterInParent(indicator);
    ShowActivityIndicator(indicator);
    StartActivityIndicator(indicator);
  }
  return 1;
}

}  // namespace

void OpenLaunchWindow() {
  if (gLaunchWindow != nullptr) return;
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kLaunchWindowDialog;
  record.dialog.proc = &LaunchWindowProc;
  std::snprintf(record.dialog.title, sizeof record.dialog.title, "%s", kLaunchWindowTitle);
  record.dialog.placement1 = 1;
  record.dialog.sizes[0] = 1024;
  record.dialog.sizes[1] = 120;
  record.dialog.sizes[2] = 1024;
  record.dialog.sizes[3] = 30;
  record.dialog.reserved = int32_t(uint32_t(80) << 16 | uint32_t(160));
  record.dialog.flags[2] = 1;
  record.owner = kMacrosOwner;
  gLaunchWindow = Host().OpenPaletteDialog(&record, 0, 0);
}

DialogWindow* LaunchWindow() { return gLaunchWindow; }

void CloseLaunchWindow() {
  DialogWindow* window = gLaunchWindow;
  gLaunchWindow = nullptr;
  if (window != nullptr) Host().ClosePalette(window);
}

void CenterInParent(platform::HWND window) {
  platform::HWND parent = window != nullptr ? platform::GetParent(window) : nullptr;
  if (parent == nullptr) return;
  platform::RECT outer{}, inner{};
  platform::GetWindowRect(parent, &outer);
  platform::GetWindowRect(window, &inner);
  const int32_t width = inner.right - inner.left, height = inner.bottom - inner.top;
  const int32_t x = (outer.right - outer.left) / 2 - width / 2;
  const int32_t y = (outer.bottom - outer.top) / 2 - height / 2;
  platform::MoveWindow(window, x, y, width, height, platform::TRUE);
}

}  // namespace lm::macros
