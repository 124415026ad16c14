// The Action base: every slot behind the module's guard, hooks 1 to 3 going
// to the host's ActionService, and the in-module replay that some subclasses
// use.
#include "shell/module_action.h"

#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "shell/guard.h"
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

int32_t ModuleAction::Perform(int32_t context) {
  return Guard([&] { return OnPerform(context); });
}
int32_t ModuleAction::Replay(ActionDescriptor** holder, int32_t mode) {
  return Guard([&] { return OnReplay(holder, mode); });
}
int32_t ModuleAction::WriteParameters(ActionDescriptor** holder) {
  return Guard([&] { return OnWriteParameters(holder); });
}
int32_t ModuleAction::ReadParameters(ActionDescriptor* descriptor) {
  return Guard([&] { return OnReadParameters(descriptor); });
}
void ModuleAction::ResetParameters() {
  Guard([&] { OnResetParameters(); });
}
int32_t ModuleAction::CanRun() {
  return Guard([&] { return OnCanRun(); });
}
int32_t ModuleAction::Run() {
  return Guard([&] { return OnRun(); });
}
int32_t ModuleAction::WantsDialog() {
  return Guard([&] { return OnWantsDialog(); });
}
int32_t ModuleAction::RunDialog() {
  return Guard([&] { return OnRunDialog(); });
}

int32_t ModuleAction::OnPerform(int32_t context) { return Actions().PerformAction(this, context); }

int32_t ModuleAction::OnReplay(ActionDescriptor** holder, int32_t mode) {
  return Actions().ReplayAction(this, holder, mode);
}

int32_t ModuleAction::OnWriteParameters(ActionDescriptor** holder) { return Actions().ForwardActionCall(holder); }

int32_t ModuleAction::ReplayInModule(ActionDescriptor** holder, int32_t mode) {
  ModuleReplayUi ui;
  return ReplayRecordedAction(*this, holder, mode, ui);
}

}  // namespace lm
