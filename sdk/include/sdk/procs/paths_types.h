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

}  // namespace lm
