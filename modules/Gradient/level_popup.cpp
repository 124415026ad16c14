// The level pop-up. The host's slider holds a fraction of its range (0 to
// 1); the pop-up shows and hands back whole percents. Letting go of the
// slider confirms the level; a click beside the pop-up cancels it.
#include "level_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "edit_session.h"
#include "gradient_state.h"
#include "platform/windows.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "shell/dialog_events.h"

namespace lm::gradient {
namespace {

constexpr int16_t kPopupWidth = 145, kPopupHeight = 25;
constexpr int32_t kArrowCursor = 1;

int32_t gPercent = 0;

void ReadPercent(DialogWindow* window) {
  // A little over the value so that a fraction such as 0.29 gives 29.
  const double value = Host().GetDialogItemValue(window, kLevelPopupSlider) * 100.0 + 1e-6;
  gPercent = std::clamp(int32_t(std::trunc(value)), 0, 100);
  char text[16];
  std::snprintf(text, sizeof text, " %d%%", gPercent);
  Host().SetDialogItemText(window, kLevelPopupText, text);
  Host().InvalidateDialogItem(window, kLevelPopupText);
  Host().UpdateDialogItem(window, kLevelPopupText);
}

const DialogEvents kLevelPopupEvents = DialogEvents{}
                                           .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
                                             SliderItemSetup setup{};
                                             setup.style22 = 2;
                                             setup.style24 = 5;
                                             setup.minimum = 0;
                                             setup.maximum = kFixedOne;
                                             Host().InitSliderItem(window, kLevelPopupSlider, &setup);
                                             Host().SetDialogItemValue(window, kLevelPopupSlider, gPercent / 100.0);
                                             ReadPercent(window);
                                             return 1;
                                           })
                                           .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
                                             if (item != kLevelPopupSlider) return 0;
                                             if (ObjectRef edited = EditSessionObject(); edited != -1)
                                               Host().BroadcastMessage(TM_NOTIFY_EDITED_OBJECT, &edited);
                                             ReadPercent(window);
                                             Host().CloseDialog(window, 1);
                                             return 1;
                                           })
                                           .On<TM_DIALOG_CHANGED>([](DialogWindow* window, int32_t item) {
                                             if (item != kLevelPopupSlider) return 0;
                                             ReadPercent(window);
                                             return 1;
                                           });

int32_t LevelPopupProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kLevelPopupEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace

bool AskLevel(WindowPoint at, bool show, Fixed& level) {
  Host().SetStandardCursor(kArrowCursor);
  if (!show || !EditSessionRuns()) return false;
  gPercent = std::clamp(int32_t(int64_t(level) * 100 / DoubleToFixed(100.0)), 0, 100);
  uint8_t cancelled = 1;
  // The pop-up opens at the click, in screen coordinates.
  platform::POINT screen{at.h, at.v};
  if (void* view = Host().GetDocumentViewWindow()) platform::ClientToScreen(static_cast<platform::HWND>(view), &screen);
  Host().ShowPopupPanel(kLevelPopupDialog, kPopupWidth, kPopupHeight, &LevelPopupProc, int16_t(screen.x),
                        int16_t(screen.y), State().toolId, 0, nullptr, &cancelled);
  if (cancelled != 0) return false;
  level = DoubleToFixed(double(gPercent));
  return true;
}

int32_t TransparencyPercent() { return gPercent; }

}  // namespace lm::gradient
