// The action members of ActionService: how the host performs and replays a
// module's Action and records the steps.
#include <memory>
#include <string>

#include "host/actions.h"
#include "host/alerts.h"
#include "host/host.h"
#include "host/strings.h"
#include "host/tools.h"
#include "platform/strings.h"
#include "sdk/action.h"
#include "sdk/action_replay.h"

namespace lm::host {
namespace {

Actions& State() { return CurrentHost().actions(); }

constexpr uint32_t kStepNotRecordedText = 8421;

// The host's own text of `id`, read as modules read it.
std::string HostText(uint32_t id) {
  char text[256] = {};
  platform::LoadStringA(&kHostResources, id, text, sizeof text);
  return text;
}

// The step belongs to the module that is running; a call made outside any
// module (the host itself, a test) falls back to the owner's module.
int16_t RecordingModule(uint32_t ownerCode) {
  Tools& tools = CurrentHost().tools();
  const int16_t current = tools.caller();
  return current >= 0 ? current : tools.Find(ownerCode);
}

// The host's alerts of a replay, with the host's own texts.
struct HostReplayUi {
  int CannotRun(uint32_t textId) {
    // The step is not done whichever the user chooses.
    return CurrentHost().alerts().ShowRefusal(HostText(textId),
                                              {HostText(kActionContinueText), HostText(kActionStopText), ""});
  }
  void Unreadable(uint32_t textId) { CurrentHost().alerts().Show(HostText(textId), {HostText(kActionOkText), "", ""}); }
  bool Collecting() { return State().collecting(); }
  void Dispose(ActionDescriptor* descriptor) { delete descriptor; }
};

// The command cannot be carried out now: the user continues (0) or stops (-70).
int32_t CannotRun(const Action& action) {
  HostReplayUi ui;
  return ui.CannotRun(action.FirstStringId()) == 2 ? kActionStoppedByUser : 0;
}

int32_t ForwardActionCall(ActionDescriptor** /*holder*/) {
  // An action without parameters has nothing to write.
  return 0;
}

int32_t RecordAction(uint32_t ownerCode, uint32_t actionId, ActionDescriptor* descriptor, int32_t dialogMode) {
  std::unique_ptr<ActionDescriptor> owned(descriptor);
  Actions& actions = State();
  if (!actions.IsRecording()) return 0;
  RecordedStep step;
  step.module = RecordingModule(ownerCode);
  step.ownerCode = ownerCode;
  step.actionId = actionId;
  step.dialogMode = dialogMode;
  step.descriptor = std::move(owned);
  actions.Record(std::move(step));
  return 0;
}

// No data with a size: the module could not make the step it meant to
// record. The user is told once that the recording is incomplete.
int32_t RecordActionData(uint32_t ownerCode, uint32_t actionId, const void* data, uint32_t size, int32_t) {
  Actions& actions = State();
  if (data == nullptr && size != 0) {
    if (actions.MarkIncomplete())
      CurrentHost().alerts().Show(HostText(kStepNotRecordedText), {HostText(kActionOkText), "", ""});
    return kDescriptorError;
  }
  if (!actions.IsRecording()) return 0;
  RecordedStep step;
  step.module = RecordingModule(ownerCode);
  step.ownerCode = ownerCode;
  step.actionId = actionId;
  step.hasData = true;
  const auto* bytes = static_cast<const uint8_t*>(data);
  step.data.assign(bytes, bytes + size);
  actions.Record(std::move(step));
  return 0;
}

// Context 0: the caller has carried the command out and the host records it;
// any other context: the host carries it out (CanRun, Run) and records it.
int32_t PerformAction(Action* action, int32_t context) {
  if (action == nullptr) return kDescriptorError;
  if (context != kActionContextRecordOnly) {
    if (action->CanRun() == 0) return CannotRun(*action);
    const int32_t result = action->Run();
    if (result != 0) return result;
  }
  if (!State().IsRecording()) return 0;
  ActionDescriptor* descriptor = nullptr;
  const int32_t status = action->WriteParameters(&descriptor);
  if (status != 0) {
    delete descriptor;
    return status;
  }
  const int32_t dialogMode = action->WantsDialog() != 0 ? kStepDialogHidden : kStepDialogNone;
  return RecordAction(action->ownerCode, action->actionId, descriptor, dialogMode);
}

// The host's replay: unreadable settings are reported and the defaults used,
// except in mode 4, where nothing may be shown and the failure is the result.
int32_t ReplayAction(Action* action, ActionDescriptor** holder, int32_t mode) {
  if (action == nullptr) return kDescriptorError;
  HostReplayUi ui;
  return ReplayRecordedAction(*action, holder, mode, ui);
}

int32_t IsRecording() { return State().IsRecording() ? 1 : 0; }
int32_t IsCollectingParameters() { return State().collecting() ? 1 : 0; }
void SetCollectingParameters(int32_t collecting) { State().SetCollecting(collecting != 0); }
void SuspendRecording() { State().Suspend(); }
int32_t BeginPlayback() {
  State().BeginPlayback();
  return 0;
}
int32_t EndPlayback() { return State().EndPlayback() ? 0 : -1; }
void ResumeRecording() { State().Resume(); }

int32_t SetActionObject(int32_t kind, void* object) {
  Actions& actions = State();
  if (!actions.IsRecording() || actions.steps().empty()) return 0;
  RecordedStep& last = actions.steps().back();
  last.objectKind = kind;
  last.object = object;
  return 0;
}

}  // namespace

void FillActionService(ActionService& s) {
  s.ForwardActionCall = &ForwardActionCall;
  s.PerformAction = &PerformAction;
  s.ReplayAction = &ReplayAction;
  s.RecordAction = &RecordAction;
  s.RecordActionData = &RecordActionData;
  s.IsRecording = &IsRecording;
  s.IsCollectingParameters = &IsCollectingParameters;
  s.SetCollectingParameters = &SetCollectingParameters;
  s.SuspendRecording = &SuspendRecording;
  s.ResumeRecording = &ResumeRecording;
  s.SetActionObject = &SetActionObject;
  s.BeginPlayback = &BeginPlayback;
  s.EndPlayback = &EndPlayback;
}

}  // namespace lm::host
