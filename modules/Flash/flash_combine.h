// The subpaths of a path as the contours of the area they cover, from the
// host's path-combination tool ('COMB'): overlapping pieces of a stroke's
// outline become one outline with its holes.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/draw_port.h"

namespace lm::flash {

enum CombineStatus : int32_t { kCombined = 0, kCombineUnavailable = -1, kCombineCancelled = -128 };

// `curved`: four points a segment (start, two controls, end), as the host
// draws curve paths; otherwise polygons. The contours come back as closed
// polygons without repeated points.
CombineStatus CombineSubpaths(int32_t curved, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                              std::vector<DoublePoint>& outPoints, std::vector<int32_t>& outCounts);

}  // namespace lm::flash
