// A string of the module's table, by number.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/tool_string.h"

namespace lm::specsheet {

inline std::string SpecsText(int32_t id) { return ToolString().FromResource(id).Text(); }

}  // namespace lm::specsheet
