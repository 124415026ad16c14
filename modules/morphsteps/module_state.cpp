#include "module_state.h"

#include "shell/module_globals.h"

namespace lm::morphsteps {

BlendToolData* ToolData() {
  uintptr_t* word = GetToolDataByCode(kBlendOwner);
  return word != nullptr ? reinterpret_cast<BlendToolData*>(*word) : nullptr;
}

void SetToolData(BlendToolData* data) {
  if (uintptr_t* word = GetToolDataByCode(kBlendOwner)) *word = reinterpret_cast<uintptr_t>(data);
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(data);
}

}  // namespace lm::morphsteps
