// A curve text drawn from its stored form alone (TM_OBJECT_DRAW_FROM_STREAM),
// for a picture of an object the host holds only as stored bytes, such as a
// document file read for its preview.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

// Points the drawing at the record's target around the drawing and answers
// 1, also for a stored form it cannot read (which draws nothing).
int32_t DrawCurveTextFromStream(ObjectStreamDrawRecord& record);

}  // namespace lm::pathglyph
