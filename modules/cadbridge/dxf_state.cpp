#include "dxf_state.h"

#include <utility>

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
  DxfHeaderValues kept = std::move(state.import.header);
  state.import = DxfImportState{};
  state.import.importKindHigh = kindHigh;
  DxfHeaderValues& header = state.import.header;
  header.lUnits = kept.lUnits;
  header.splineType = kept.splineType;
  header.ceLType = std::move(kept.ceLType);
  header.cLayer = std::move(kept.cLayer);
}

void SetOperatingSystem(int16_t os) {
  State().options.os = os;
  State().stream.lineEnding = os;
}

}  // namespace lm::cadbridge
