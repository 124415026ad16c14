#include "wrap_actions.h"

#include "flowwrap_ids.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "shell/refused_step.h"
#include "slant_margin.h"
#include "wrap_commands.h"
#include "wrap_menu.h"

namespace lm::flowwrap {
namespace {

// The one item every wrap step carries.
constexpr uint32_t kStandardKey = 25116;
constexpr int32_t kStandardValue = 8000010;

ActionService& Actions() { return *Services().action; }

int32_t ReadStandardItem(ActionDescriptor* descriptor) {
  ActionReader* reader = descriptor != nullptr ? Actions().OpenReader(descriptor, nullptr) : nullptr;
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t value = 0;
  int32_t status = Actions().GetNextKey(reader, &key, &type) != 0 && key == kStandardKey ? 0 : -1;
  if (status == 0) status = Actions().ReadInteger(reader, &value);
  return Actions().CloseReader(status, reader);
}

// The first selected object is a text, and the second is not a rectangle
// (or the other way round).
bool InsideShapeFits() {
  const ObjectRef first = Host().GetMemberObject(1, 0), second = Host().GetMemberObject(1, 1);
  const ObjectRef shape = Host().GetObjectKind(first) == kTextObjectKind ? second : first;
  return Host().GetObjectKind(shape) != kObjectRect;
}

bool SelectionFits(WrapActionId action, const SelectionScan& scan) {
  switch (action) {
    case kActionWrapInside: return scan.count == 2 && scan.texts >= 1 && InsideShapeFits();
    case kActionRemoveWrap: return scan.wraps > 0;
    case kActionSlantMargin: return scan.count == 1 && scan.texts >= 1;
    case kActionRepel: return scan.count >= 2;
    default: return true;
  }
}

int32_t Replay(WrapActionId action) {
  switch (action) {
    case kActionWrapInside: return WrapInsideSelectionNow();
    case kActionRemoveWrap: return RemoveWrapsNow();
    case kActionRepel: return FreeLoneText() ? 0 : RepelSelectionNow();
    case kActionSlantMargin: SlantMargins(); return 0;
    default: return 0;
  }
}

bool IsWrapAction(uint32_t id) { return id >= kActionRepel && id <= kActionWrapInside; }

}  // namespace

int32_t RecordWrapAction(WrapActionId action) {
  ActionService& a = Actions();
  if (a.IsRecording() == 0) return 0;
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return -1;
  ActionDescriptor* descriptor = nullptr;
  int32_t status = a.CloseWriter(a.PutInteger(writer, kStandardKey, kStandardValue), writer, &descriptor);
  if (status == 0) status = a.RecordAction(kTextUtilitiesCode, action, descriptor, kStepDialogHidden);
  return status;
}

void PlayWrapActionOf(ActionPlayRecord& record) {
  if (!IsWrapAction(record.actionId)) {
    record.result = -1;
    return;
  }
  const auto action = WrapActionId(record.actionId);
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) {
    record.result = status;
    return;
  }
  // Each step is its own undo group, closed here with the step's result.
  if (action != kActionWrapGroup) {
    status = ReadStandardItem(record.descriptor != nullptr ? *record.descriptor : nullptr);
    if (status == 0) status = SelectionFits(action, ScanSelection()) ? Replay(action) : RefuseReplayedStep();
  }
  undo.EndUndoGroup(status);
  record.result = status;
}

}  // namespace lm::flowwrap
