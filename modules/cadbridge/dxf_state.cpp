#include "dxf_state.h"

namespace lm::cadbridge {

DxfModuleState& State() {
  static DxfModuleState state;
  return state;
}

void ResetDxfState() {
  DxfModuleState& state = State();
  const int16_t lineEnding = state.stream.lineEnding;
  state.stream = DxfStream{};
  state.stream.lineEnding = lineEnding;
  state.stopped = 0;
  const int16_t kindHigh = state.import.importKindHigh;
  state.import = DxfImportState{};
  state.import.importKindHigh = kindHigh;
}

void SetOperatingSystem(int16_t os) {
  State().options.os = os;
  State().stream.lineEnding = os;
}

}  // namespace lm::cadbridge
