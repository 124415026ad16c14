// The slicer's answers to other modules' slice requests: a page's slices
// cut into their visible rectangles, one part's image name, texts and
// options, and the Slice Selector's selection.
#pragma once

#include <cstdint>

#include "sdk/slice_records.h"

namespace lm::webcutter {

// Answers a known sub-code into `record` (always 0, as the message asks).
int32_t AnswerSliceRequest(SliceRequestRecord& record);

}  // namespace lm::webcutter
