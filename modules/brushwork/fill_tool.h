// The palette-tool callback of the fill tools (the Bucket): their options,
// option bar, cursor and the fill a press in the image starts.
#pragma once

#include <cstdint>

#include "tool_records.h"

namespace lm::brushwork {

bool IsFillTool(int32_t piplId);

// 1 when handled, 0 otherwise.
int32_t FillToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);

// The percent a digit typed without modifiers sets (10 x the digit, '0'
// 100) on the option bar; -1 for any other key.
int16_t DigitPercent(const PaintToolKeyEvent& event);

// TM_PAINT_STROKE of the Bucket: one fill, one change step; answers 1.
int32_t RunBucketFill(PaintToolInstance& instance, const PaintMouseEvent& event);

}  // namespace lm::brushwork
