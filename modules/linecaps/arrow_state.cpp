#include "arrow_state.h"

#include <cstring>

#include "sdk/procs/memory_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

ArrowPaletteState* gArrowState = nullptr;

}  // namespace

ArrowPaletteState& State() { return *gArrowState; }

void AttachArrowState(uintptr_t toolData) {
  if (toolData != 0) gArrowState = reinterpret_cast<ArrowPaletteState*>(toolData);
}

ArrowPaletteState* StartArrowState() {
  auto* state = static_cast<ArrowPaletteState*>(Host().AllocMemBlock(sizeof(ArrowPaletteState), kMemFlagPlain));
  if (state == nullptr) return nullptr;
  std::memset(static_cast<void*>(state), 0, sizeof *state);
  state->panelMode = kModeBoth;
  state->selectedWell = kEndWell;
  state->boxRect[2] = kEditBoxWidth;
  state->boxRect[3] = kEditBoxHeight;
  state->penScale = kFixedOne;
  state->magnification = 2 * kFixedOne;
  state->stretchX = kFixedOne;
  state->stretchY = kFixedOne;
  state->axis = IntToFixed(kEditBoxWidth / 2);
  gArrowState = state;
  return state;
}

bool StartSelected(const ArrowPaletteState& state) { return (state.selectedWell & 0xFF) == kStartWell; }

MemBlock& SelectedRecord(ArrowPaletteState& state) {
  return StartSelected(state) ? state.startArrowhead : state.endArrowhead;
}

MemBlock& OtherRecord(ArrowPaletteState& state) {
  return StartSelected(state) ? state.endArrowhead : state.startArrowhead;
}

void SelectWell(ArrowPaletteState& state, int32_t well) {
  state.selectedWell = uint16_t((state.selectedWell & kMirrorBit) | uint16_t(well));
}

}  // namespace lm::linecaps
