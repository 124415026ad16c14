// A curve text whose frame the host changes as a whole (a scale of the
// selection): its characters are rescaled to the new frame. The module's
// own frame sets, and frames that only move, leave the characters alone.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

int32_t CurveTextFrameWillChange(ObjectRefRecord& record);
int32_t CurveTextFrameChanged(ObjectNewFrameRecord& record);

}  // namespace lm::pathglyph
