#include "sequencer_state.h"

#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

ActionManagerSuite* gSuite = nullptr;
int16_t gToolId = -1;
bool gStopRequested = false;

}  // namespace

ActionManagerSuite* Suite() { return gSuite; }
void SetSuite(ActionManagerSuite* suite) { gSuite = suite; }
void** SuiteSlot() { return reinterpret_cast<void**>(&gSuite); }

bool StopRequested() { return gStopRequested; }
void SetStopRequested(bool requested) { gStopRequested = requested; }

int16_t ToolId() { return gToolId; }
void SetToolId(int16_t toolId) { gToolId = toolId; }

SequencesToolData* ToolData() {
  if (gToolId < 0 || ModuleHostProcs == nullptr) return nullptr;
  return static_cast<SequencesToolData*>(Host().GetToolDataBlock(gToolId));
}

DialogWindow* GetPalette() {
  const SequencesToolData* data = ToolData();
  return data != nullptr ? data->palette : nullptr;
}

void SetPalette(DialogWindow* palette) {
  if (SequencesToolData* data = ToolData()) data->palette = palette;
}

ItemRef GetTarget() {
  const SequencesToolData* data = ToolData();
  return data != nullptr ? data->target : ItemRef{};
}

void SetTarget(const ItemRef& target) {
  if (SequencesToolData* data = ToolData()) data->target = target;
}

}  // namespace lm::sequencer
