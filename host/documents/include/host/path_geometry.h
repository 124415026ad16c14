// Path geometry in doubles: cubic approximations of the basic shapes,
// flattening, bounds, reversal, splitting, orientation and distances along
// polylines. Coordinates are points; h grows to the right, v downwards.
// A subpath in Bezier form holds four points per cubic segment (start, two
// controls, end), each segment carrying its own start point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/geometry.h"

namespace lm::host {

struct PathPoint {
  double h = 0;
  double v = 0;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

using Subpath = std::vector<PathPoint>;  // Bezier form
using Polyline = std::vector<PathPoint>;

struct PathBox {
  double top = 0, left = 0, bottom = 0, right = 0;
};

PathPoint ToPathPoint(const FixedPoint& p);
FixedPoint ToFixedPoint(const PathPoint& p);

// The basic shapes, each one closed subpath turning clockwise on screen and
// starting at the top (the rectangle at its top-left corner).
Subpath RectSubpath(const PathBox& r);
// Corner radii are clamped to half the width and half the height.
Subpath RoundRectSubpath(const PathBox& r, double radiusH, double radiusV);
Subpath OvalSubpath(const PathBox& r);
// The open arc of the oval inscribed in `r`: from `startDegrees` (clockwise
// from 12 o'clock), `sweepDegrees` on (negative sweeps run
// counter-clockwise). Each cubic spans at most 90 degrees, which keeps the
// curve within 0.03% of the radii from the true ellipse.
Subpath ArcSubpath(const PathBox& r, double startDegrees, double sweepDegrees);
// A straight segment a, a, b, b.
void AppendLine(Subpath& path, const PathPoint& a, const PathPoint& b);

// The point of a cubic at parameter t.
PathPoint CubicPoint(const PathPoint* seg, double t);
// Appends the polyline of one cubic segment so that no point of the curve is
// farther than `tolerance` from it; the start point is appended only when
// `withStart` is true.
void FlattenCubic(const PathPoint* seg, double tolerance, bool withStart, Polyline& out);
// A whole Bezier subpath as one polyline.
Polyline FlattenSubpath(const Subpath& path, double tolerance);
// Tight bounds of the curves, extremes inside segments included.
PathBox CubicBounds(const PathPoint* seg);
PathBox SubpathBounds(const Subpath& path);

// de Casteljau: the segment at t as two segments.
void SplitCubic(const PathPoint* seg, double t, PathPoint* left, PathPoint* right);
// Points less than one 16.16 unit apart in both directions are one point.
inline bool SamePoint(double h1, double v1, double h2, double v2) {
  constexpr double kUnit = 1.0 / 65536.0;
  return (h1 - h2 <= kUnit && h2 - h1 <= kUnit) && (v1 - v2 <= kUnit && v2 - v1 <= kUnit);
}
// The subpaths of a run of Bezier points, as the number of points of each: a
// new subpath starts wherever a segment does not begin at the previous
// segment's end. Points after the last whole segment belong to none.
template <class Point>
std::vector<int32_t> GapSubpathLengths(const std::vector<Point>& points) {
  std::vector<int32_t> lengths;
  for (size_t i = 0; i + 3 < points.size(); i += 4) {
    if (lengths.empty() || !SamePoint(points[i - 1].h, points[i - 1].v, points[i].h, points[i].v)) lengths.push_back(0);
    lengths.back() += 4;
  }
  return lengths;
}
// The same subpaths as point runs of their own.
std::vector<Subpath> SplitAtGaps(const Subpath& points);
bool IsClosed(const Subpath& path);
// Closes a Bezier subpath with a straight segment when it is open.
void CloseSubpath(Subpath& path);

// The signed area of a closed polyline, positive when it turns clockwise on
// screen (v downwards).
double SignedArea(const Polyline& polygon);

// --- distances along polylines
double PolylineLength(const Polyline& line);
// The point at `distance` from the start, clamped; `segment` receives the
// index of the first point of the segment it lies on. `from`/`fromLength`
// let a walk resume at a known segment and its distance.
PathPoint PointAtDistance(const Polyline& line, double distance, size_t* segment, size_t from = 0,
                          double fromLength = 0);
// The nearest point of the polyline to `target`: its segment, the distance
// along the line and the point.
struct NearestOnPath {
  size_t segment = 0;
  double distance = 0;
  PathPoint point;
};
NearestOnPath NearestPointOnPolyline(const Polyline& line, const PathPoint& target);
// The polyline moved sideways by `distance`, to the left of the direction of
// travel as seen on screen (outwards for a clockwise outline). Corners are
// mitred up to four times the distance and bevelled beyond.
Polyline OffsetPolyline(const Polyline& line, double distance);

}  // namespace lm::host
