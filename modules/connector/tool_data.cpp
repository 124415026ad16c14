#include "tool_data.h"

#include "sdk/smart_line_records.h"
#include "shell/module_globals.h"

namespace lm::connector {

SmartLineToolData* ToolData() {
  uintptr_t* word = GetToolDataByCode(kSmartLineOwner);
  return word != nullptr ? reinterpret_cast<SmartLineToolData*>(*word) : nullptr;
}

}  // namespace lm::connector
