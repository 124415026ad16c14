// Freehand tracks as Bezier paths: the curve runs through every sample, its
// tangent at each inner sample parallel to the chord of its neighbours, so a
// slow hand and a fast one give the same smooth stroke.
#include <cstring>
#include <vector>

#include "host/host.h"
#include "host/paths.h"
#include "path_procs.h"

namespace lm::host {
namespace {

FixedPoint Tangent(const FixedPoint& from, const FixedPoint& to, const FixedPoint& at, int sign) {
  // A sixth of the neighbours' chord is the control arm of a uniform
  // Catmull-Rom spline written as cubic Bezier segments.
  const double dv = (double(to.v) - double(from.v)) / 6.0;
  const double dh = (double(to.h) - double(from.h)) / 6.0;
  return FixedPoint{Fixed(double(at.v) + sign * dv), Fixed(double(at.h) + sign * dh)};
}

int32_t TrackToBezierPath(MemBlock* track) {
  std::vector<FixedPoint> samples;
  if (track == nullptr || !ReadPointBlock(*track, samples)) return 0;
  std::vector<FixedPoint> distinct;
  for (const FixedPoint& p : samples) {
    if (distinct.empty() || distinct.back() != p) distinct.push_back(p);
  }
  if (distinct.size() < 3) return 1;
  const size_t n = distinct.size();
  if ((n - 1) * 4 > size_t(INT32_MAX) / sizeof(FixedPoint)) return 0;
  std::vector<FixedPoint> path;
  path.reserve((n - 1) * 4);
  for (size_t i = 0; i + 1 < n; ++i) {
    const FixedPoint& before = distinct[i == 0 ? 0 : i - 1];
    const FixedPoint& start = distinct[i];
    const FixedPoint& end = distinct[i + 1];
    const FixedPoint& after = distinct[i + 2 < n ? i + 2 : n - 1];
    path.push_back(start);
    path.push_back(Tangent(before, end, start, 1));
    path.push_back(Tangent(start, after, end, -1));
    path.push_back(end);
  }
  MemBlock block = *track;
  if (CurrentHost().procs().ResizeMemBlock(&block, PointBlockBytes(uint32_t(path.size()))) != 0) return 0;
  PointBlockHeader header{};
  std::memcpy(&header, block, sizeof header);
  header.count = int32_t(path.size());
  std::memcpy(block, &header, sizeof header);
  std::memcpy(PointBlockPoints(block), path.data(), sizeof(FixedPoint) * path.size());
  *track = block;
  return 1;
}

}  // namespace

void InstallTrackProcs(HostProcs& procs) { procs.TrackToBezierPath = &TrackToBezierPath; }

}  // namespace lm::host
