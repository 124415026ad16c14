// The slicer's two palette tools, the Slice Creator and the Slice Selector,
// and the one event handler both share: each event goes to the Creator's or
// the Selector's code by the creator flag of the tool's record.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::webcutter {

enum class SliceToolRole { kCreator, kSelector, kNone };
// Which tool's code an event goes to: some events take the Creator only at
// flag 1, the others the Selector only at flag 0; kNone for other codes.
SliceToolRole RoleFor(uint32_t code, uint32_t creatorFlag);

// Registers the group entry and both tools; false when one step failed.
bool RegisterSliceTools(int16_t toolId);
// The creator flag of one of the slicer's tools (1 the Creator, 0 the
// Selector), kept with the tool when it is registered; 0 for another tool.
uint32_t CreatorFlagOf(PaletteTool* tool);
int32_t SliceToolEvent(PaletteTool* tool, uint32_t code, void* data);

}  // namespace lm::webcutter
