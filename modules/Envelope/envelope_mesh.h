// Point blocks of cubic segments: the boundary meshes of the envelope
// styles, the subdivision of a path so that it can bend, and proportional
// mapping between rectangles. All arithmetic is 16.16 through the host.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"

namespace lm::envelope {

// The undistorted boundary of a style around `bounds`: styles 4 to 7 two
// segments a side (32 points), any other style `columns` segments along top
// and bottom and `rows` down each side, clockwise from the top-left corner.
std::vector<FixedPoint> BuildBoundaryMesh(int32_t style, const FixedRect& bounds, int32_t rows, int32_t columns);

// Splits the segment whose first point is `k` (1-based, k = 1 mod 4) at t.
void SplitSegment(std::vector<FixedPoint>& points, int32_t k, Fixed t);
// Every segment in two halves.
void SubdivideSegments(std::vector<FixedPoint>& points);
// Straight segments get their controls at a third and two thirds.
void StraightSegmentsToCurves(FixedPoint* points, int32_t count);
// How often a new effect path of `count` points is halved: once above 20
// points (above 16 for text), else four times.
int32_t SubdivisionPasses(int32_t count, bool text);

// The smallest rectangle holding the points; all zero for none.
FixedRect PointsBounds(const std::vector<FixedPoint>& points);

void MapPointsBetweenRects(FixedPoint* points, int32_t count, const FixedRect& from, const FixedRect& to);
FixedRect MapRectBetweenRects(const FixedRect& rect, const FixedRect& from, const FixedRect& to);

}  // namespace lm::envelope
