#include "palettekit/tool_data.h"

#include "shell/module_globals.h"

namespace lm::palettekit {

void* GetToolDataBlockOf(int16_t toolId) { return Host().GetToolDataBlock(toolId); }

}  // namespace lm::palettekit
