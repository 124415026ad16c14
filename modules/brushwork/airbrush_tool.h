// The Airbrush's palette-tool callback: its options, option bar, cursor and
// the paint operation a press in the image starts.
#pragma once

#include <cstdint>

#include "tool_records.h"

namespace lm::brushwork {

// 1 when handled, 0 otherwise (the tool events answer their handlers' bytes).
int32_t AirbrushToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);

// TM_PAINT_STROKE: one paint operation over the edited image.
int32_t RunAirbrushStroke(PaintToolInstance& instance, const PaintMouseEvent& event);

}  // namespace lm::brushwork
