// The replay of a recorded action: alerts when it cannot run or its settings
// are unreadable, the dialog in mode 1, and -72 reported as 0. The host's
// ActionService and the in-module replay of some actions share it; `Ui` says
// how each shows its alerts:
//   int CannotRun(uint32_t textId)   -> the button pressed (2: stop)
//   void Unreadable(uint32_t textId)
//   bool Collecting()
//   void Dispose(ActionDescriptor*)
#pragma once

#include <cstdint>

#include "sdk/action.h"

namespace lm {

inline constexpr uint32_t kActionContinueText = 8387;
inline constexpr uint32_t kActionStopText = 8388;
inline constexpr uint32_t kActionOkText = 10004;
inline constexpr int32_t kActionStoppedByUser = -70;
inline constexpr int32_t kActionDialogNothingDone = -72;

template <typename Ui>
int32_t ReplayRecordedAction(Action& action, ActionDescriptor** holder, int32_t mode, Ui& ui) {
  if (action.CanRun() == 0) return ui.CannotRun(action.FirstStringId()) == 2 ? kActionStoppedByUser : 0;
  int32_t result = action.ReadParameters(holder ? *holder : nullptr);
  if (result != 0) {
    if (mode == kReplayNoDialogs) return result;
    ui.Unreadable(action.SecondStringId());
    mode = kReplayDialogsAllowed;
    result = 0;
    action.ResetParameters();
  }
  if (mode == kReplayDialogsAllowed && action.WantsDialog() != 0) {
    result = action.RunDialog();
    if (result == 0 && ui.Collecting()) {
      if (holder) {
        ui.Dispose(*holder);
        *holder = nullptr;
      }
      result = action.WriteParameters(holder);
    }
  } else {
    result = action.Run();
  }
  return result == kActionDialogNothingDone ? 0 : result;
}

}  // namespace lm
