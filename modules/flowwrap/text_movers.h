// The three movers of a flow chain. Push cuts what does not fit a frame and
// inserts it at the start of the next frame; pull appends the next frame's
// first lines that fit; give back moves a frame's first line to the
// previous frame when it fits there. Characters move with their style runs,
// styles and paragraph formats; each mover ends with the fit of the frame
// that received text.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// 1 when characters were pushed into the next frame.
int16_t PushOverflow(TextRecord* record, ReflowRequest* request);
// 1 when pulling should go on. `step`: 0 the first pull of a loop, 1 the
// first pull of a pull-all, 2 a pull after one that moved, 3 the pulls of a
// pull-all after its first.
int16_t PullFromNext(TextRecord* record, ReflowRequest* request, int16_t step);
void GiveBackToPrevious(ObjectRef previous, TextRecord** handle);
// How many lines of `next` to offer the frame; `info` receives next's text.
int16_t CountLinesToPull(TextRecord* record, int16_t step, TextObjectInfo* info, ObjectRef next);

}  // namespace lm::flowwrap
