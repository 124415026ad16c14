// TrackSuite ("QZX LM Track Suite", version 1): the host's treatment of a
// freehand track that a tool sampled from a drag.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

inline constexpr char kTrackSuiteName[] = "QZX LM Track Suite";
inline constexpr int32_t kTrackSuiteVersion = 1;

struct TrackSuite {
  // Turns the point block `*track` ({word, n, n points}, the samples of a
  // freehand drag) into a smooth cubic Bezier path through every sample, in
  // place: 4 points a segment, the count updated (the block may move).
  // Repeated samples count once; a track of fewer than three samples is a
  // click, not a stroke, and stays as it is. Nonzero when done.
  int32_t (*TrackToBezierPath)(MemBlock* track);
};

}  // namespace lm
