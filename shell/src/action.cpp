// The Action base: slots 1 to 3 go to the host's ActionService, and the
// in-module replay that some subclasses use.
#include "shell/action.h"

#include "sdk/services/action_service.h"
#include "shell/module_globals.h"

namespace lm {
namespace {

constexpr int32_t kContinueButtonText = 8387;
constexpr int32_t kStopButtonText = 8388;
constexpr int32_t kOkButtonText = 10004;
constexpr int32_t kStoppedByUser = -70;
constexpr int32_t kDialogNothingDone = -72;

ActionService& Actions() { return *ModuleHostGlobals->hostServices->action; }

int16_t Alert(int32_t message, int32_t button1, int32_t button2) {
  ToolString b2;
  if (button2) b2.FromResource(button2);
  return ModuleHostProcs->ShowAlert(ToolString().FromResource(message), ToolString().FromResource(button1), b2, "");
}

}  // namespace

int32_t Action::Perform(int32_t context) { return Actions().PerformAction(this, context); }

int32_t Action::Replay(ActionDescriptor** holder, int32_t mode) { return Actions().ReplayAction(this, holder, mode); }

int32_t Action::WriteParameters(ActionDescriptor** holder) { return Actions().ForwardActionCall(holder); }

int32_t Action::ReplayInModule(ActionDescriptor** holder, int32_t mode) {
  if (CanRun() == 0) {
    return Alert(int32_t(firstStringId), kContinueButtonText, kStopButtonText) == 2 ? kStoppedByUser : 0;
  }
  int32_t result = ReadParameters(holder ? *holder : nullptr);
  if (result != 0) {
    if (mode == kReplayNoDialogs) return result;
    Alert(int32_t(secondStringId), kOkButtonText, 0);
    mode = kReplayDialogsAllowed;
    result = 0;
    ResetParameters();
  }
  if (mode == kReplayDialogsAllowed && WantsDialog() != 0) {
    result = RunDialog();
    if (result == 0 && Actions().IsCollectingParameters() != 0) {
      if (holder) {
        Actions().DisposeDescriptor(*holder);
        *holder = nullptr;
      }
      result = WriteParameters(holder);
    }
  } else {
    result = Run();
  }
  return result == kDialogNothingDone ? 0 : result;
}

}  // namespace lm
