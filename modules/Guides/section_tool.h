// The section tool: draws new column sections, resizes and drags them,
// moves their column edges, and opens the Column Guides dialog on a double
// click; each change one undo step.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::guides {

// Registers the tool in the host's text tool group; null when the host
// refused it.
PaletteTool* RegisterSectionTool(int16_t toolId);

}  // namespace lm::guides
