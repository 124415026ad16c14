// The host's own steps for a palette's object selection and for its
// commands on the selected objects: while actions are recorded, each object
// a palette selects or deselects is one step, and so is each lock, unlock
// or printability command; the host plays them back itself
// (Actions::PlaySelectionStep).
#include "host/actions.h"
#include "host/host.h"
#include "sdk/byte_order.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"

namespace lm::host {
namespace {

void RecordSelectionStep(uint32_t actionId, int32_t value) {
  Actions& actions = CurrentHost().actions();
  if (!actions.IsRecording()) return;
  RecordedStep step;
  step.module = CurrentHost().tools().caller();
  step.ownerCode = kSelectionStepOwner;
  step.actionId = actionId;
  step.hasData = true;
  step.data.resize(sizeof(int32_t));
  StoreLE32(step.data.data(), uint32_t(value));
  actions.Record(std::move(step));
}

void RecordObjectSelection(ObjectRef object, int32_t) { RecordSelectionStep(kSelectObjectStep, object); }
void RecordObjectDeselection(ObjectRef object, int32_t) { RecordSelectionStep(kDeselectObjectStep, object); }

// Sets the header bits `mask` of the selected objects to `bits`: one undo
// step when any of them changes, none when all already are so.
int32_t SetSelectionBits(uint32_t mask, uint32_t bits) {
  Host& host = CurrentHost();
  SelectionService& selection = *host.services().selection;
  const int32_t count = selection.GetSelectionCount();
  if (count <= 0) return kResultRefused;
  bool changes = false;
  for (int32_t i = 1; i <= count && !changes; ++i)
    changes = (host.procs().GetObjectFlags(selection.GetSelectedObject(i)) & mask) != (bits & mask);
  return changes ? host.services().transform->ChangeObjectFlagBits(kSelectionObject, mask, bits) : kResultOk;
}

int32_t SetSelectionPrintable(int32_t printable, int32_t) {
  const int32_t status = SetSelectionBits(kObjectNoPrint, printable != 0 ? 0u : uint32_t(kObjectNoPrint));
  if (status == kResultOk) RecordSelectionStep(kPrintableSelectionStep, printable != 0 ? 1 : 0);
  return status;
}

int32_t LockSelectedObjects(int32_t) {
  const int32_t status = SetSelectionBits(kObjectLocked, kObjectLocked);
  if (status == kResultOk) RecordSelectionStep(kLockSelectionStep, 1);
  return status;
}

int32_t UnlockSelectedObjects(int32_t) {
  const int32_t status = SetSelectionBits(kObjectLocked, 0);
  if (status == kResultOk) RecordSelectionStep(kLockSelectionStep, 0);
  return status;
}

}  // namespace

int32_t PlaySelectionCommand(uint32_t actionId, int32_t value) {
  if (actionId == kPrintableSelectionStep) return SetSelectionPrintable(value, 0);
  if (actionId == kLockSelectionStep) return value != 0 ? LockSelectedObjects(0) : UnlockSelectedObjects(0);
  return kResultRefused;
}

void InstallSelectionStepProcs(HostProcs& procs) {
  procs.RecordObjectSelection = &RecordObjectSelection;
  procs.RecordObjectDeselection = &RecordObjectDeselection;
  procs.SetSelectionPrintable = &SetSelectionPrintable;
  procs.LockSelectedObjects = &LockSelectedObjects;
  procs.UnlockSelectedObjects = &UnlockSelectedObjects;
}

}  // namespace lm::host
