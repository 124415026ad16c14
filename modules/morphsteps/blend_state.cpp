#include "blend_state.h"

#include "shell/module_globals.h"

namespace lm::morphsteps {

BlendEngineState& Engine() {
  static BlendEngineState state;
  return state;
}

void ForgetOutlines() {
  BlendEngineState& state = Engine();
  if (state.outlineA != nullptr) Host().FreeMemBlock(state.outlineA);
  if (state.outlineB != nullptr) Host().FreeMemBlock(state.outlineB);
  state.outlineA = nullptr;
  state.outlineB = nullptr;
}

}  // namespace lm::morphsteps
