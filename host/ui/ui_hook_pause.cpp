// The running tool-event hooks toggled out while the host's own drawing
// would fight theirs (a modal dialog over the view): they take their marks
// down on the first TM_HOOK_TOGGLE, and after the second the host draws the
// view anew and asks them for their marks again.
#include "host/host.h"
#include "host/ui.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/procs/ui_types.h"

namespace lm::host {

bool Ui::PauseHooks(bool showView) {
  if (hooksPaused_ || !IsHookActive()) return false;
  hooksPaused_ = true;
  int answered = 0;
  SendToInstalledHooks(TM_HOOK_TOGGLE, nullptr, true, &answered);
  // Only a hook that took its marks down has a view to show meanwhile.
  if (showView && answered != 0 && viewWhilePaused_) viewWhilePaused_();
  return true;
}

void Ui::ResumeHooks(bool paused) {
  if (!paused) return;
  hooksPaused_ = false;
  SendToInstalledHooks(TM_HOOK_TOGGLE, nullptr, true);
  RedrawViewMarks();
}

void Ui::RedrawViewMarks() {
  // An image edited in place shows in the window itself: it stays.
  if (host_.procs().IsPaintEditMode() == nullptr) {
    platform::HWND view = MainWindow();
    platform::InvalidateRect(view, nullptr, platform::TRUE);
    platform::UpdateWindow(view);
  }
  SendHookEvent(TM_HOOK_REDRAW, nullptr);
}

}  // namespace lm::host
