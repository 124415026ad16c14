// The module's own texts by id, and the host's where the module has none.
#pragma once

#include <cstdint>
#include <string>

namespace lm::guides {

std::string ModuleText(int32_t id);

}  // namespace lm::guides
