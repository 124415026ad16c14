// The Path Text tool: a press on a curve text or a path starts editing in
// place at the character pressed on, a drag selects characters, a double
// click selects a word, and putting the tool down ends the edit.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::pathglyph {

int32_t CurveTextToolProc(PaletteTool* tool, uint32_t code, void* data);

// Whether the object may be edited now (a locked one shows the host's alert).
bool EditableObject(ObjectRef object);

}  // namespace lm::pathglyph
