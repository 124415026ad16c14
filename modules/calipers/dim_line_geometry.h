// The small line geometry under the dimension lines: slopes and intercepts
// of lines through two points, where two lines or segments meet, and the cut
// of a dimension line where it runs under the value text's box.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::calipers {

// A vertical line's slope, and intercepts too large for 16.16.
inline constexpr Fixed kVerticalSlope = INT32_MIN;
inline constexpr Fixed kInterceptTooHigh = INT32_MAX;
inline constexpr Fixed kInterceptTooLow = INT32_MIN;

// dv/dh of the line through p and q; 0 when level (or p = q).
Fixed LineSlope(const FixedPoint& p, const FixedPoint& q);
// Where the line through p and q meets h = 0; 0 for a vertical line.
Fixed LineIntercept(const FixedPoint& p, const FixedPoint& q);
// Where the lines p-q and r-s meet; false when they are parallel.
bool IntersectLines(const FixedPoint& p, const FixedPoint& q, const FixedPoint& r, const FixedPoint& s,
                    FixedPoint& out);
// Whether the segments p-q and r-s cross; a meeting at any of the four ends
// is no crossing.
bool IntersectSegments(const FixedPoint& p, const FixedPoint& q, const FixedPoint& r, const FixedPoint& s,
                       FixedPoint& out);
// t lies in the box of p-q, half a point of slack each way.
bool PointInSegmentBox(const FixedPoint& p, const FixedPoint& q, const FixedPoint& t);
// 2 when p is `first`, 1 when it is `second`, else 0: the arrow choice of a
// piece that keeps its arrowhead at p.
int16_t WhichEndpoint(const FixedPoint& first, const FixedPoint& second, const FixedPoint& p);
bool PointInRectInclusive(const FixedPoint& p, const FixedRect& rect);

// The pieces of p1-p2 that lie outside the text box (turned by `angle`
// about its centre): 0 the whole line, -1 nothing, 1 a-b, 2 a-b and c-d.
// With no box, or while the text sits above or below the line, 0.
struct LinePieces {
  FixedPoint a, b, c, d;
};
int16_t ClipLineAtTextBox(const FixedPoint& p1, const FixedPoint& p2, const FixedRect* box, Fixed angle,
                          LinePieces& out);

}  // namespace lm::calipers
