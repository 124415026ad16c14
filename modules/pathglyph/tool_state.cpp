#include "tool_state.h"

#include "sdk/sdk.h"
#include "sdk/tool_params.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

CurveTextRecord* gWorking = nullptr;
MemBlock gPath = nullptr;

}  // namespace

CurveTextToolState InitialToolState() {
  CurveTextToolState state{};
  state.settings[1] = 4;  // verticalAlign: the baseline on the path
  state.settings[6] = 1;
  state.text = -1;
  state.path = -1;
  state.edited = -1;
  state.menuObject = -1;
  return state;
}

CurveTextToolState* ToolState() {
  const int16_t tool = Host().FindToolByCode(FourCC(LUMARO_MODULE_CODE));
  const ToolRecord* record = tool >= 0 ? Host().GetToolRecord(tool) : nullptr;
  if (record == nullptr || record->toolData == 0) return nullptr;
  return static_cast<CurveTextToolState*>(Host().GetSharedSlotData(SharedSlot(record->toolData)));
}

CurveTextRecord*& WorkingRecord() { return gWorking; }
MemBlock& PathCopy() { return gPath; }

void FreeWorkingRecord() {
  FreeCurveTextRecord(gWorking);
  gWorking = nullptr;
  if (CurveTextToolState* state = ToolState()) state->workingHeld = 0;
}

void FreePathCopy() { SetPathCopy(nullptr); }

void SetPathCopy(MemBlock points) {
  if (gPath != nullptr && gPath != points) Host().FreeMemBlock(gPath);
  gPath = points;
  if (CurveTextToolState* state = ToolState()) state->pathHeld = points != nullptr ? 1 : 0;
}

}  // namespace lm::pathglyph
