// Types used by the path operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/path_records.h"

namespace lm {

// The host's path record with points in doubles (GetObjectBezierPath). Both
// blocks are memory blocks the caller frees with FreeMemBlock.
struct KnifePath {
  uint32_t word0;  // set by the host: 0
  int16_t subpathCount;
  int32_t* counts;      // points of each subpath, a multiple of 4
  double* points;       // x then y of every point, subpath after subpath
  int32_t totalPoints;  // the sum of the counts
};

// What PointAtPathDistance remembers between calls along one path: walking
// forward from the last segment is cheap. All zero is "nothing known".
struct PathDistanceCache {
  int32_t segment;  // index of the segment's first point
  Fixed start;      // distance along the path to that point
  Fixed distance;   // the distance last asked for
};
static_assert(sizeof(PathDistanceCache) == 12);

// Called once for each point of a flattened segment, the start included.
using FlattenPointProc = void (*)(Fixed h, Fixed v, void* data);

// Called by DistributeAlongPath for each position, `index` from 0 up, with
// the point on the curve; `reserved` is 0. Answering 0 ends the walk.
using PathPositionProc = int32_t (*)(const FixedPoint* point, int32_t index, int32_t reserved, void* data);

// DistributeAlongPath's spacing: a closed path's positions go round it with
// equal gaps (the last one a gap before the start), an open path's run from
// its start to its end.
inline constexpr int32_t kDistributeClosed = 1;
inline constexpr int32_t kDistributeOpen = 3;

}  // namespace lm
