#include "slice_action.h"

#include <cstring>
#include <memory>
#include <new>

#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"
#include "slice_objects.h"
#include "slicer_ids.h"

namespace lm::webcutter {
namespace {

ActionService& Actions() { return *Services().action; }

std::unique_ptr<SliceCreationAction> MakeAction(uint32_t actionId) {
  if (actionId != uint32_t(kSliceActionId)) return nullptr;
  return std::unique_ptr<SliceCreationAction>(new (std::nothrow) SliceCreationAction);
}

}  // namespace

SliceCreationAction::SliceCreationAction() : ModuleAction(kSlicerCode, kSliceActionId, 0, 0) {}

bool SliceCreationAction::SetParameters(const void* data, uint32_t size) {
  if (data == nullptr || size < sizeof(int32_t) * 4) return false;
  int32_t v[4];
  std::memcpy(v, data, sizeof v);
  rect = FixedRect{v[0], v[1], v[2], v[3]};
  return IsValid();
}

int32_t SliceCreationAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionWriter* writer = Actions().NewWriter();
  if (writer == nullptr) return -1;
  if (!IsValid()) {
    Actions().CloseWriter(-1, writer, nullptr);
    return -1;
  }
  const int32_t status = Actions().PutRect(writer, kSliceRectKey, &rect);
  return Actions().CloseWriter(status, writer, holder);
}

int32_t SliceCreationAction::OnReadParameters(ActionDescriptor* descriptor) {
  ActionReader* reader = Actions().OpenReader(descriptor, nullptr);
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  if (Actions().GetNextKey(reader, &key, &type) != 0 && key == kSliceRectKey && type == kTypeRect) {
    status = Actions().ReadRect(reader, &rect);
  }
  status = Actions().CloseReader(status, reader);
  return status == 0 && IsValid() ? 0 : -1;
}

int32_t SliceCreationAction::OnRun() { return CreateSliceFromRecord(rect, nullptr, true) ? 0 : -1; }

void RecordSlicerAction(uint32_t actionId, const void* data, uint32_t size) {
  if (Actions().IsRecording() == 0) return;
  std::unique_ptr<SliceCreationAction> action = MakeAction(actionId);
  if (action != nullptr && action->SetParameters(data, size)) action->Perform(kActionContextRecordOnly);
}

int32_t ReplaySlicerAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode) {
  std::unique_ptr<SliceCreationAction> action = MakeAction(actionId);
  if (action == nullptr) return 0;
  return action->Replay(holder, mode) == 0 ? 1 : 0;
}

}  // namespace lm::webcutter
