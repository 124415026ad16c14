// The two outlines of a pair brought to one structure (the same number of
// cubic segments, the same direction), mixed point by point for each step,
// and tidied before they become step objects. Outlines are path blocks:
// PointBlockHeader, then the points, four to a cubic segment.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::morphsteps {

// The prepared outlines go into the engine state; false when the user's
// choice of points was cancelled or failed.
bool PrepareOutlines(ObjectRef keyA, ObjectRef keyB, uint32_t flags);

// A new block of A moved towards B by t; null (error -108) on failure.
MemBlock InterpolatePaths(MemBlock a, MemBlock b, Fixed t);
void EqualizeSegmentCounts(MemBlock* a, MemBlock* b);
// Splits the segment whose first point (from 1) is `first` at t; 1 when the
// block could not grow.
int16_t SplitSegmentInPlace(MemBlock* path, int16_t first, Fixed t);
void DoubleSegments(MemBlock* path);
void MatchPathDirection(MemBlock a, MemBlock b);
void MapPathsThroughGroup(ObjectRef container, uint16_t flags, MemBlock a, MemBlock b);
void SnapPathClosure(MemBlock path);
void JoinSegmentEnds(MemBlock path);

// The points of a path block and their count.
int32_t PointCount(MemBlock path);
FixedPoint* Points(MemBlock path);
bool IsPathClosed(MemBlock path);

}  // namespace lm::morphsteps
