// The palette-tool callback of the brush tools (Airbrush, Paintbrush,
// Pencil, Eraser, Marker, Neon): their options, option bar, cursor and the
// paint operation a press in the image starts. What differs between them
// is told by a row of kinds (brush_tool.cpp).
#pragma once

#include <cstdint>

#include "paint_tool_events.h"
#include "tool_records.h"

namespace lm::brushwork {

// Whether the tool of this PiPL id is one of the brush tools.
bool IsBrushTool(int32_t piplId);

// 1 when handled, 0 otherwise (the tool events answer their handlers' bytes).
int32_t BrushToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);

// The pointer events every painting tool hands to the shared handlers
// (cursor, press, context menu, modifier keys); tools add their own.
PaintToolEvents PointerToolEvents();

// TM_PAINT_STROKE: one paint operation over the edited image.
int32_t RunBrushStroke(PaintToolInstance& instance, const PaintMouseEvent& event);

}  // namespace lm::brushwork
