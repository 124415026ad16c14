// GetToolDataByCode: a loaded tool's data word, from code that has no
// ToolParams at hand.
#include "shell/module_globals.h"

namespace lm {

uintptr_t* GetToolDataByCode(uint32_t code) {
  if (ModuleHostProcs == nullptr) return nullptr;
  const int16_t toolId = ModuleHostProcs->FindToolByCode(code);
  if (toolId < 0) return nullptr;
  ToolRecord* record = ModuleHostProcs->GetToolRecord(toolId);
  return record ? &record->toolData : nullptr;
}

}  // namespace lm
