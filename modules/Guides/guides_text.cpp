#include "guides_text.h"

#include "sdk/tool_string.h"

namespace lm::guides {

std::string ModuleText(int32_t id) { return ToolString().FromResource(id).Text(); }

}  // namespace lm::guides
