// The path combination engine: six operations on a set of paths made of
// cubic Bezier segments, computed from the planar arrangement the paths form.
//
// Every operation takes the paths, their count and two outputs (the result
// array and its count), clears the outputs, and returns a status. Results
// belong to the caller, who frees them with FreeCombineResults. The engine
// keeps its working state for one call only and is not reentrant.
#pragma once

#include <cstdint>

namespace lm::knife {

// One path, in and out. Every run of 4 points is one cubic segment (start,
// two control points, end); points are x then y. On input only the first
// attribute is used.
struct CombinePath {
  double* points;
  int32_t* counts;  // points per subpath, each a positive multiple of 4
  int32_t subpathCount;
  int32_t attributeCount;
  int32_t* attributes;
};

// Statuses the operations return.
enum CombineStatus : int32_t {
  kCombineOk = 0,
  kCombineNoPaths = 1,
  kCombineEmptySubpath = 2,
  kCombineBadPointCount = 3,
  kCombineOutOfMemory = 4,
  kCombineNoResult = 6,
  kCombineGap = 7,
  kCombineOddNode = 8,
  kCombineSinglePath = 9,
  kCombineBadValue = 10,
  kCombineInternal = 11,
};

// Inputs above this many segments are refused with kCombineBadValue: several
// stages compare every edge with every boundary edge, so far larger inputs
// would hold the user-interface thread for minutes.
inline constexpr int64_t kMaxCombineSegments = 1 << 20;
// Coordinates beyond this magnitude are refused with kCombineBadValue, so that
// no product of the geometry overflows.
inline constexpr double kMaxCombineCoordinate = 1e100;

using CombineOperation = int32_t (*)(const CombinePath* paths, int32_t count, CombinePath** results,
                                     int32_t* resultCount);

// One result per region of the arrangement: first the outer outline of
// everything, then every bounded face with its holes. Open subpaths stay open.
int32_t CombineFaces(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount);
// One result: the outer outline of the arrangement.
int32_t CombineOutline(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount);
// One result: the area common to all paths (at least two).
int32_t CombineIntersect(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount);
// One result: the area covered by any path (at least two).
int32_t CombineUnion(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount);
// For each path from the last to the first that keeps any area, its area
// minus every other path.
int32_t CombineExclusive(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount);
// One result per area of the closed paths as divided by all paths, then one
// per chain of open path parts outside every closed path.
int32_t CombineKnifeCut(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount);

// Frees every result's blocks, from the last to the first, then the array.
void FreeCombineResults(CombinePath* results, int32_t count);

}  // namespace lm::knife
