// The host's own steps for a palette's object selection: while actions are
// recorded, each object a palette selects or deselects is one step, played
// back by the host (Actions::PlaySelectionStep).
#include "host/actions.h"
#include "host/host.h"
#include "sdk/byte_order.h"
#include "sdk/host_procs.h"

namespace lm::host {
namespace {

void RecordSelectionStep(uint32_t actionId, ObjectRef object) {
  Actions& actions = CurrentHost().actions();
  if (!actions.IsRecording()) return;
  RecordedStep step;
  step.module = CurrentHost().tools().caller();
  step.ownerCode = kSelectionStepOwner;
  step.actionId = actionId;
  step.hasData = true;
  step.data.resize(sizeof(int32_t));
  StoreLE32(step.data.data(), uint32_t(object));
  actions.Record(std::move(step));
}

void RecordObjectSelection(ObjectRef object, int32_t) { RecordSelectionStep(kSelectObjectStep, object); }
void RecordObjectDeselection(ObjectRef object, int32_t) { RecordSelectionStep(kDeselectObjectStep, object); }

}  // namespace

void InstallSelectionStepProcs(HostProcs& procs) {
  procs.RecordObjectSelection = &RecordObjectSelection;
  procs.RecordObjectDeselection = &RecordObjectDeselection;
}

}  // namespace lm::host
