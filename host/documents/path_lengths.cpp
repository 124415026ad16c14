// Lengths along Bezier paths: each segment is measured on a table of its
// parameter, and a length is turned back into a parameter of the curve, so
// that every point handed out lies on the curve itself.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/path_geometry.h"
#include "path_procs.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

// Chords of this many parameter steps keep a segment's length within a few
// millionths of its own for the shapes the host draws.
constexpr int kSteps = 256;

struct SegmentTable {
  PathPoint seg[4];
  double start = 0;                // length of the path before the segment
  std::vector<double> cumulative;  // length at each parameter step, from 0
};

std::vector<SegmentTable> MeasurePath(const FixedPoint* points, int32_t count, double* total) {
  std::vector<SegmentTable> tables;
  double length = 0;
  for (int32_t s = 0; points != nullptr && s + 3 < count; s += 4) {
    SegmentTable table;
    for (int i = 0; i < 4; ++i) table.seg[i] = ToPathPoint(points[s + i]);
    table.start = length;
    table.cumulative.reserve(kSteps + 1);
    table.cumulative.push_back(0);
    PathPoint previous = table.seg[0];
    for (int k = 1; k <= kSteps; ++k) {
      const PathPoint p = CubicPoint(table.seg, double(k) / kSteps);
      table.cumulative.push_back(table.cumulative.back() + std::hypot(p.h - previous.h, p.v - previous.v));
      previous = p;
    }
    length += table.cumulative.back();
    tables.push_back(std::move(table));
  }
  *total = length;
  return tables;
}

// The direction of travel at t; a segment whose control point sits on its end
// takes the direction a little way in.
double DirectionAt(const PathPoint* seg, double t) {
  const double u = 1 - t;
  double dh = 3 * (u * u * (seg[1].h - seg[0].h) + 2 * u * t * (seg[2].h - seg[1].h) + t * t * (seg[3].h - seg[2].h));
  double dv = 3 * (u * u * (seg[1].v - seg[0].v) + 2 * u * t * (seg[2].v - seg[1].v) + t * t * (seg[3].v - seg[2].v));
  if (std::hypot(dh, dv) < 1e-9) {
    const PathPoint a = CubicPoint(seg, std::clamp(t - 1e-3, 0.0, 1.0));
    const PathPoint b = CubicPoint(seg, std::clamp(t + 1e-3, 0.0, 1.0));
    dh = b.h - a.h;
    dv = b.v - a.v;
  }
  // v grows downwards, so a turn counter-clockwise on screen lowers v.
  return std::atan2(-dv, dh);
}

// The segment and parameter at `length` along the measured path.
size_t Locate(const std::vector<SegmentTable>& tables, double length, double* t) {
  size_t s = 0;
  while (s + 1 < tables.size() && tables[s + 1].start <= length) ++s;
  const std::vector<double>& c = tables[s].cumulative;
  const double within = std::clamp(length - tables[s].start, 0.0, c.back());
  const size_t k = size_t(std::upper_bound(c.begin(), c.end(), within) - c.begin());
  if (k == 0) {
    *t = 0;
  } else if (k > size_t(kSteps)) {
    *t = 1;
  } else {
    const double span = c[k] - c[k - 1];
    const double part = span > 0 ? (within - c[k - 1]) / span : 0;
    *t = (double(k - 1) + part) / kSteps;
  }
  return s;
}

Fixed BezierPathLength(const FixedPoint* points, int32_t count) {
  double total = 0;
  MeasurePath(points, count, &total);
  return DoubleToFixed(total);
}

int32_t BezierPointAtLength(const FixedPoint* points, int32_t count, Fixed length, FixedPoint* point,
                            Fixed* direction) {
  double total = 0;
  const std::vector<SegmentTable> tables = MeasurePath(points, count, &total);
  if (tables.empty()) return -1;
  double t = 0;
  const size_t s = Locate(tables, FixedToDouble(length), &t);
  if (point != nullptr) *point = ToFixedPoint(CubicPoint(tables[s].seg, t));
  if (direction != nullptr) *direction = DoubleToFixed(DirectionAt(tables[s].seg, t));
  return int32_t(s * 4);
}

Fixed SegmentDistance(const FixedPoint* segment, const FixedPoint* point, Fixed* tOut) {
  if (segment == nullptr || point == nullptr) return 0x7FFFFFFF;
  PathPoint seg[4];
  for (int i = 0; i < 4; ++i) seg[i] = ToPathPoint(segment[i]);
  const PathPoint target = ToPathPoint(*point);
  auto distance = [&](double t) {
    const PathPoint p = CubicPoint(seg, t);
    return std::hypot(p.h - target.h, p.v - target.v);
  };
  // The nearest of a coarse table, then narrowed by halving the bracket.
  double best = 0;
  double bestDistance = distance(0);
  for (int k = 1; k <= 64; ++k) {
    const double d = distance(k / 64.0);
    if (d < bestDistance) {
      bestDistance = d;
      best = k / 64.0;
    }
  }
  double low = std::max(0.0, best - 1 / 64.0);
  double high = std::min(1.0, best + 1 / 64.0);
  for (int i = 0; i < 60; ++i) {
    const double a = low + (high - low) / 3;
    const double b = high - (high - low) / 3;
    if (distance(a) < distance(b)) {
      high = b;
    } else {
      low = a;
    }
  }
  const double t = (low + high) / 2;
  const double d = distance(t);
  if (d < bestDistance) {
    best = t;
    bestDistance = d;
  }
  if (tOut != nullptr) *tOut = DoubleToFixed(best);
  return DoubleToFixed(bestDistance);
}

int32_t DistributeAlongPath(const FixedPoint* points, int32_t count, int32_t positions, PathPositionProc proc,
                            void* data, int32_t, double share, int32_t mode) {
  double total = 0;
  const std::vector<SegmentTable> tables = MeasurePath(points, count, &total);
  if (tables.empty() || total <= 0 || positions <= 0 || proc == nullptr ||
      (mode != kDistributeClosed && mode != kDistributeOpen) || !(share > 0)) {
    return -1;
  }
  const double span = total * std::min(share, 1.0);
  const double gap = mode == kDistributeClosed ? span / positions : positions > 1 ? span / (positions - 1) : 0;
  int32_t handed = 0;
  for (int32_t i = 0; i < positions; ++i) {
    double t = 0;
    const size_t s = Locate(tables, gap * i, &t);
    const FixedPoint p = ToFixedPoint(CubicPoint(tables[s].seg, t));
    ++handed;
    if (proc(&p, i, 0, data) == 0) break;
  }
  return handed;
}

}  // namespace

void InstallPathLengthProcs(HostProcs& procs) {
  procs.BezierPathLength = &BezierPathLength;
  procs.BezierPointAtLength = &BezierPointAtLength;
  procs.SegmentDistance = &SegmentDistance;
  procs.DistributeAlongPath = &DistributeAlongPath;
}

}  // namespace lm::host
