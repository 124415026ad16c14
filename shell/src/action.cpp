// The Action base: slots 1 to 3 go to the host's ActionService, and the
// in-module replay that some subclasses use.
#include "shell/action.h"

#include "sdk/services/action_service.h"
#include "shell/action_replay.h"
#include "shell/module_globals.h"

namespace lm {
namespace {

ActionService& Actions() { return *ModuleHostGlobals->hostServices->action; }

// Alerts of the in-module replay, with the host's texts through the string
// loader.
struct ModuleReplayUi {
  int CannotRun(uint32_t textId) {
    return ModuleHostProcs->ShowAlert(ToolString().FromResource(int32_t(textId)),
                                      ToolString().FromResource(kActionContinueText),
                                      ToolString().FromResource(kActionStopText), "");
  }
  void Unreadable(uint32_t textId) {
    ModuleHostProcs->ShowAlert(ToolString().FromResource(int32_t(textId)), ToolString().FromResource(kActionOkText), "",
                               "");
  }
  bool Collecting() { return Actions().IsCollectingParameters() != 0; }
  void Dispose(ActionDescriptor* descriptor) { Actions().DisposeDescriptor(descriptor); }
};

}  // namespace

int32_t Action::Perform(int32_t context) { return Actions().PerformAction(this, context); }

int32_t Action::Replay(ActionDescriptor** holder, int32_t mode) { return Actions().ReplayAction(this, holder, mode); }

int32_t Action::WriteParameters(ActionDescriptor** holder) { return Actions().ForwardActionCall(holder); }

int32_t Action::ReplayInModule(ActionDescriptor** holder, int32_t mode) {
  ModuleReplayUi ui;
  return ReplayRecordedAction(*this, holder, mode, ui);
}

}  // namespace lm
