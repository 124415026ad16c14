// Action recording and playback. Each step keeps the module that recorded
// it, and playback sends the step to that module: several modules record
// steps under one owner code with overlapping action ids.
#include "host/actions.h"

#include "host/action_manager.h"

#include "host/alerts.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/strings.h"
#include "host/tools.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"

namespace lm::host {
namespace {

int32_t IsQuietMode() { return CurrentHost().actions().playing() ? 1 : 0; }

}  // namespace

Actions::Actions(Host& host) : host_(host), manager_(std::make_unique<ActionManager>()) {
  FillDescriptorWriter(service_);
  FillDescriptorReader(service_);
  FillActionService(service_);
  FillStepDescription(service_);
  host.services().action = &service_;
  PublishActionManagerSuite(host);
  InstallSelectionStepProcs(host.procs());
  host.procs().IsQuietMode = &IsQuietMode;
}

Actions::~Actions() {
  if (host_.services().action == &service_) host_.services().action = nullptr;
}

void Actions::StartRecording() {
  recording_ = true;
  incomplete_ = false;
}

bool Actions::MarkIncomplete() {
  if (!IsRecording() || incomplete_) return false;
  incomplete_ = true;
  return true;
}
void Actions::StopRecording() {
  // Steps a module gathers while the user works (an edit mode's changes) are
  // recorded before the recording ends, not lost with it.
  if (recording_) host_.messages().Broadcast(TM_NOTIFY_RECORDING_STOPPING, nullptr);
  recording_ = false;
}

size_t StepList::size() const { return manager_->recorded().size(); }
RecordedStep& StepList::operator[](size_t index) const { return manager_->recorded()[index]->step; }
void StepList::clear() const { manager_->ForgetRecorded(); }

void Actions::Record(RecordedStep step) {
  constexpr uint32_t kSequencerCode = 0x41637450;  // 'ActP'
  const ActionStep element = manager_->NewStep(std::move(step));
  int32_t taken = 0;
  if (const int16_t sequencer = host_.tools().Find(kSequencerCode); sequencer >= 0) {
    StepRecordedRecord record{element, 0};
    host_.tools().Send(sequencer, TM_STEP_RECORDED, &record);
    taken = record.taken;
  }
  // A step the sequencer refused and freed is not recorded.
  if (!manager_->Owns(element)) return;
  if (taken == 0 && !manager_->Listed(element)) manager_->hostSequence()->steps.push_back(element);
  manager_->AddRecorded(element);
}

namespace {
// Counts a playback in progress, so that what the played step does is not
// recorded again.
struct Playing {
  explicit Playing(int& depth) : depth(depth) { ++depth; }
  ~Playing() { --depth; }
  int& depth;
};
// Steps of the host's file export ('mfil' 26054) come from several exporters;
// each names its own kind as the enumerated item 36501, and the module gets
// the step back under that kind.
uint32_t PlayedActionId(const RecordedStep& step) {
  constexpr uint32_t kFileActionOwner = 0x6d66696c, kFileExportStep = 26054, kExporterKindKey = 36501;
  if (step.ownerCode != kFileActionOwner || step.actionId != kFileExportStep || !step.descriptor) return step.actionId;
  for (const DescriptorItem& item : step.descriptor->items) {
    if (item.key == kExporterKindKey && item.type == kTypeEnumerated && item.value.size() == 4)
      return LoadLE32(item.value.data());
  }
  return step.actionId;
}

}  // namespace

int32_t Actions::PlaySelectionStep(const RecordedStep& step) {
  if (!step.hasData || step.data.size() != sizeof(int32_t)) return kResultRefused;
  const auto value = int32_t(LoadLE32(step.data.data()));
  if (step.actionId == kSelectObjectStep) return host_.procs().AddToSelection(value);
  if (step.actionId == kDeselectObjectStep) return host_.procs().DeselectObject(value);
  return PlaySelectionCommand(step.actionId, value);
}

int32_t Actions::PlayStep(RecordedStep& step, bool withDialogs) {
  Playing playing(playing_);
  Tools& tools = host_.tools();
  const bool dialog = withDialogs && step.dialogMode == kStepDialogShown;
  if (step.ownerCode == kSelectionStepOwner) return PlaySelectionStep(step);
  if (step.ownerCode == kTextCommandStepOwner) {
    if (!textCommandPlayer_ || !step.hasData || step.data.size() != sizeof(int32_t)) return kResultRefused;
    return textCommandPlayer_(int32_t(LoadLE32(step.data.data())));
  }
  if (step.ownerCode == kFilterStepOwner && !step.hasData)
    return filterPlayer_ ? filterPlayer_(step, dialog) : kResultRefused;
  if (step.hasData) {
    ActionPerformRecord record{step.actionId, step.data.data(), uint32_t(step.data.size()), kActionContextPlayback};
    return tools.Send(step.module, TM_ACTION_PERFORM, &record) == kResultRefused ? kResultRefused : 0;
  }
  // The module may replace the descriptor while it collects parameters.
  const uint32_t actionId = PlayedActionId(step);
  ActionDescriptor* holder = step.descriptor.release();
  ActionPlayRecord record{dialog ? kReplayDialogsAllowed : kReplayNoDialogs, actionId, &holder, kResultRefused};
  const int32_t answer = tools.Send(step.module, TM_ACTION_PLAY, &record);
  step.descriptor.reset(holder);
  return answer == kResultRefused ? kResultRefused : record.result;
}

int32_t Actions::Play(bool withDialogs) { return PlaySteps(steps(), withDialogs); }

int32_t Actions::PlaySteps(std::vector<RecordedStep>& steps, bool withDialogs, size_t* stoppedAt) {
  return PlayList(steps, withDialogs, stoppedAt);
}

int32_t Actions::PlaySteps(const StepList& steps, bool withDialogs, size_t* stoppedAt) {
  return PlayList(steps, withDialogs, stoppedAt);
}

template <typename List>
int32_t Actions::PlayList(List& steps, bool withDialogs, size_t* stoppedAt) {
  // Steps played are not recorded, so the list cannot grow while it plays.
  // A request to end made before this replay (or inside a nested one) does
  // not end it.
  endRequested_ = false;
  for (size_t i = 0; i < steps.size(); ++i) {
    const int32_t result = PlayStep(steps[i], withDialogs);
    if (result == 0 && endRequested_) {
      endRequested_ = false;
      return 0;
    }
    if (result == 0) continue;
    if (stoppedAt != nullptr) *stoppedAt = i;
    return result;
  }
  return 0;
}

}  // namespace lm::host
