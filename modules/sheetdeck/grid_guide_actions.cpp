#include "grid_guide_actions.h"

#include "layout_queries.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

struct GridKeys {
  uint32_t name, visible, printable;
};
constexpr GridKeys kGridKeys{29838, 29839, 29840};
constexpr GridKeys kGuideKeys{29841, 29842, 29843};

}  // namespace

GridLayerAction::GridLayerAction(uint32_t actionId) : LayoutStep(actionId, 1) { OnResetParameters(); }

GridLayerAction::GridLayerAction(uint32_t actionId, const GridLayerRecord& record) : LayoutStep(actionId, 1) {
  options = record;
}

void GridLayerAction::OnResetParameters() { options = Guide() ? DefaultGuideLayerRecord() : DefaultGridLayerRecord(); }

int32_t GridLayerAction::OnWriteParameters(ActionDescriptor** holder) {
  const GridKeys& keys = Guide() ? kGuideKeys : kGridKeys;
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    ActionService& actions = StepActions();
    int32_t status = actions.PutText(writer, keys.name, options.name);
    if (status == 0) status = actions.PutBoolean(writer, keys.visible, options.visible != 0 ? 1 : 0);
    if (status == 0) status = actions.PutBoolean(writer, keys.printable, options.printable != 0 ? 1 : 0);
    return status;
  });
}

int32_t GridLayerAction::OnReadParameters(ActionDescriptor* descriptor) {
  const GridKeys& keys = Guide() ? kGuideKeys : kGridKeys;
  GridLayerRecord read = options;
  const int32_t status = ReadLayoutDescriptor(
      descriptor, {keys.name, keys.visible, keys.printable}, [&](ActionReader* reader, uint32_t key) {
        ActionService& actions = StepActions();
        uint8_t flag = 0;
        if (key == keys.name) return actions.ReadText(reader, kLayoutLayerNameSize - 1, read.name) == 0 ? 0 : -1;
        if (key != keys.visible && key != keys.printable) return -1;
        if (actions.ReadBoolean(reader, &flag) != 0) return -1;
        (key == keys.visible ? read.visible : read.printable) = flag != 0 ? 1 : 0;
        return 0;
      });
  if (status == 0) options = read;
  return status;
}

int32_t GridLayerAction::OnCanRun() { return Guide() || CountGridLayers(Pages().GetCurrentPage()) == 0 ? 1 : 0; }

int32_t GridLayerAction::OnRun() { return Guide() ? NewGuideLayer(options) : NewGridLayer(options); }

int32_t GridLayerAction::OnRunDialog() {
  const uint8_t accepted = Guide() ? ShowNewGuideLayerDialog(&options) : ShowNewGridLayerDialog(&options);
  return accepted != 0 ? OnRun() : kActionDialogNothingDone;
}

void RecordGridLayer(bool guide, const GridLayerRecord& record) {
  GridLayerAction action(guide ? kAddGuideLayerActionId : kAddGridLayerActionId, record);
  action.Perform(kActionContextRecordOnly);
}

bool ReplayGridLayerAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId != kAddGridLayerActionId && actionId != kAddGuideLayerActionId) return false;
  GridLayerAction action(actionId);
  *result = action.Replay(holder, mode);
  return true;
}

}  // namespace lm::sheetdeck
