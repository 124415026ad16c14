// The path operations of HostProcs over runs of 16.16 points: bounds,
// flattening, the parallel path, reversal, splitting, orientation and
// distances along polylines.
#include "host/paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "path_procs.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

Subpath ToSubpath(const FixedPoint* points, int32_t count) {
  Subpath out;
  if (points == nullptr || count <= 0) return out;
  out.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) out.push_back(ToPathPoint(points[i]));
  return out;
}

int32_t CalcBezierBounds(const void* pathBlock, FixedRect* bounds) {
  std::vector<FixedPoint> points;
  if (bounds == nullptr || !ReadPointBlock(pathBlock, points) || points.empty()) return kResultRefused;
  // A trailing run shorter than a segment counts by its points alone.
  const size_t whole = points.size() / 4 * 4;
  PathBox box{FixedToDouble(points[0].v), FixedToDouble(points[0].h), FixedToDouble(points[0].v),
              FixedToDouble(points[0].h)};
  if (whole > 0) box = SubpathBounds(ToSubpath(points.data(), int32_t(whole)));
  for (size_t i = whole; i < points.size(); ++i) {
    const PathPoint p = ToPathPoint(points[i]);
    box = {std::min(box.top, p.v), std::min(box.left, p.h), std::max(box.bottom, p.v), std::max(box.right, p.h)};
  }
  // Outward to whole 16.16 units, so that the curve lies inside.
  *bounds = {Fixed(std::floor(box.top * 65536.0)), Fixed(std::floor(box.left * 65536.0)),
             Fixed(std::ceil(box.bottom * 65536.0)), Fixed(std::ceil(box.right * 65536.0))};
  return kResultOk;
}

MemBlock FlattenPath(const FixedPoint* points, int32_t count, Fixed distance) {
  if (points == nullptr || count <= 0) return nullptr;
  const Polyline moved = OffsetPolyline(ToSubpath(points, count), FixedToDouble(distance));
  std::vector<FixedPoint> out;
  out.reserve(moved.size());
  for (const PathPoint& p : moved) out.push_back(ToFixedPoint(p));
  // A copy stays exact.
  if (distance == 0) out.assign(points, points + count);
  return NewPointBlock(out);
}

void FlattenCurveSegment(const FixedPoint* segment, Fixed tolerance, FlattenPointProc proc, void* data) {
  if (segment == nullptr || proc == nullptr) return;
  const Subpath seg = ToSubpath(segment, 4);
  Polyline line;
  FlattenCubic(seg.data(), FixedToDouble(tolerance), true, line);
  for (const PathPoint& p : line) {
    const FixedPoint f = ToFixedPoint(p);
    proc(f.h, f.v, data);
  }
}

void ReversePathPoints(FixedPoint* points, int32_t count) {
  if (points != nullptr && count > 1) std::reverse(points, points + count);
}

void SplitBezierSegment(const FixedPoint* segment, Fixed t, FixedPoint* pieces) {
  if (segment == nullptr || pieces == nullptr) return;
  const Subpath seg = ToSubpath(segment, 4);
  PathPoint left[4], right[4];
  SplitCubic(seg.data(), std::clamp(FixedToDouble(t), 0.0, 1.0), left, right);
  for (int i = 0; i < 4; ++i) {
    pieces[i] = ToFixedPoint(left[i]);
    pieces[4 + i] = ToFixedPoint(right[i]);
  }
  // The ends stay exactly where they were, and the halves meet exactly.
  pieces[0] = segment[0];
  pieces[7] = segment[3];
  pieces[4] = pieces[3];
}

int32_t GetPathWinding(const FixedPoint* points, int32_t count) {
  if (points == nullptr || count < 4) return 0;
  const double area = SignedArea(FlattenSubpath(ToSubpath(points, count / 4 * 4), 0.01));
  // Less than one square 16.16 unit is no area.
  if (std::fabs(area) < 1.0 / 65536.0 / 65536.0) return 0;
  return area > 0 ? 1 : -1;
}

void GetArcBounds(int32_t start, int32_t sweep, FixedRect* rect, int32_t) {
  if (rect == nullptr) return;
  const double top = FixedToDouble(rect->top), left = FixedToDouble(rect->left);
  const double bottom = FixedToDouble(rect->bottom), right = FixedToDouble(rect->right);
  if (sweep >= 360 || sweep <= -360) return;  // the whole oval: its rectangle
  const double ch = (left + right) / 2, cv = (top + bottom) / 2, rh = (right - left) / 2, rv = (bottom - top) / 2;
  // Clockwise from 12 o'clock: 0 is the top, 90 the right side. Quarter
  // angles are exact, so that an arc ending on a side lies on it.
  auto at = [&](int32_t degrees) {
    const int32_t d = ((degrees % 360) + 360) % 360;
    static constexpr double kQuarterSin[] = {0, 1, 0, -1};
    const double a = d * M_PI / 180.0;
    const double sin = d % 90 == 0 ? kQuarterSin[d / 90] : std::sin(a);
    const double cos = d % 90 == 0 ? kQuarterSin[(d / 90 + 1) % 4] : std::cos(a);
    return PathPoint{ch + rh * sin, cv - rv * cos};
  };
  const int32_t from = sweep < 0 ? start + sweep : start;
  const int32_t to = sweep < 0 ? start : start + sweep;
  PathBox box{at(from).v, at(from).h, at(from).v, at(from).h};
  auto grow = [&box](const PathPoint& p) {
    box = {std::min(box.top, p.v), std::min(box.left, p.h), std::max(box.bottom, p.v), std::max(box.right, p.h)};
  };
  grow(at(to));
  // The quarter points the arc passes: extremes of the oval.
  for (int32_t q = int32_t(std::floor(from / 90.0)) + 1; q * 90 < to; ++q) grow(at(q * 90));
  *rect = {Fixed(std::floor(box.top * 65536.0)), Fixed(std::floor(box.left * 65536.0)),
           Fixed(std::ceil(box.bottom * 65536.0)), Fixed(std::ceil(box.right * 65536.0))};
}

int32_t PointAt(const FixedPoint* points, int32_t count, Fixed distance, PathDistanceCache* cache, FixedPoint* point,
                bool fromEnd) {
  if (points == nullptr || count <= 0) return -1;
  Polyline line = ToSubpath(points, count);
  if (fromEnd) std::reverse(line.begin(), line.end());
  size_t from = 0;
  double fromLength = 0;
  if (cache != nullptr && cache->segment > 0 && cache->segment < count - 1 && cache->distance <= distance &&
      cache->start <= distance) {
    from = size_t(cache->segment);
    fromLength = FixedToDouble(cache->start);
  }
  size_t segment = 0;
  const PathPoint p = PointAtDistance(line, FixedToDouble(distance), &segment, from, fromLength);
  if (cache != nullptr) {
    // The distance to the segment's first point, measured again from the start
    // the walk had, so that repeated calls do not drift.
    double start = fromLength;
    for (size_t i = from; i < segment; ++i) start += std::hypot(line[i + 1].h - line[i].h, line[i + 1].v - line[i].v);
    *cache = {int32_t(segment), DoubleToFixed(start), distance};
  }
  if (point != nullptr) *point = ToFixedPoint(p);
  return fromEnd ? count - 1 - int32_t(segment) : int32_t(segment);
}

int32_t PointAtPathDistance(const FixedPoint* points, int32_t count, Fixed distance, PathDistanceCache* cache,
                            FixedPoint* point) {
  return PointAt(points, count, distance, cache, point, false);
}

int32_t PointAtPathDistanceFromEnd(const FixedPoint* points, int32_t count, Fixed distance, PathDistanceCache* cache,
                                   FixedPoint* point) {
  return PointAt(points, count, distance, cache, point, true);
}

int32_t FindPathSegmentAt(const FixedPoint* points, int32_t count, const FixedPoint* target, FixedPoint* nearest,
                          Fixed* distance, Fixed* length) {
  if (points == nullptr || count <= 0 || target == nullptr) return -1;
  const Polyline line = ToSubpath(points, count);
  const NearestOnPath found = NearestPointOnPolyline(line, ToPathPoint(*target));
  if (nearest != nullptr) *nearest = ToFixedPoint(found.point);
  if (distance != nullptr) *distance = DoubleToFixed(found.distance);
  if (length != nullptr) *length = DoubleToFixed(PolylineLength(line));
  return int32_t(found.segment);
}

Fixed SegmentAngle(const FixedPoint* from, const FixedPoint* to) {
  if (from == nullptr || to == nullptr) return 0;
  // v grows downwards, so a turn counter-clockwise on screen lowers v.
  return DoubleToFixed(
      std::atan2(FixedToDouble(from->v) - FixedToDouble(to->v), FixedToDouble(to->h) - FixedToDouble(from->h)));
}

}  // namespace

void InstallPathProcs(HostProcs& procs) {
  InstallObjectPathProcs(procs);
  InstallTrackProcs(procs);
  InstallSimplifyProcs(procs);
  InstallPathLengthProcs(procs);
  procs.CalcBezierBounds = &CalcBezierBounds;
  procs.FlattenPath = &FlattenPath;
  procs.FlattenCurveSegment = &FlattenCurveSegment;
  procs.ReversePathPoints = &ReversePathPoints;
  procs.SplitBezierSegment = &SplitBezierSegment;
  procs.GetPathWinding = &GetPathWinding;
  procs.PointAtPathDistance = &PointAtPathDistance;
  procs.PointAtPathDistanceFromEnd = &PointAtPathDistanceFromEnd;
  procs.FindPathSegmentAt = &FindPathSegmentAt;
  procs.SegmentAngle = &SegmentAngle;
  procs.GetArcBounds = &GetArcBounds;
  InstallShapePathProcs(procs);
}

}  // namespace lm::host
