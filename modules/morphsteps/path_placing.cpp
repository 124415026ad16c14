// The members of a bound pair spread along their path: keyA at the start of
// the pair's range of it, keyB at its end, the steps evenly by length
// between them.
#include <algorithm>
#include <cmath>

#include "blend_state.h"
#include "choice_seams.h"
#include "live_spacing.h"
#include "outlines.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

FixedPoint Mix(const FixedPoint& a, const FixedPoint& b, double t) {
  return FixedPoint{Fixed(a.v + (b.v - a.v) * t), Fixed(a.h + (b.h - a.h) * t)};
}

// The length of the cubic segment from its start up to t.
double LengthUpTo(const FixedPoint* segment, double t) {
  const FixedPoint ab = Mix(segment[0], segment[1], t);
  const FixedPoint bc = Mix(segment[1], segment[2], t);
  const FixedPoint abc = Mix(ab, bc, t);
  const FixedPoint part[4] = {segment[0], ab, abc, Mix(abc, Mix(bc, Mix(segment[2], segment[3], t), t), t)};
  return FixedToDouble(Host().BezierPathLength(part, 4));
}

}  // namespace

int16_t PercentAlongPath(ObjectRef path, const FixedPoint& point) {
  MemBlock data = Host().ConvertObjectToPath(path, 1);
  if (data == nullptr) return -1;
  const FixedPoint* points = Points(data);
  const int32_t count = PointCount(data);
  const double length = FixedToDouble(Host().BezierPathLength(points, count));
  int16_t percent = -1;
  if (length > 0) {
    int32_t nearest = 0;
    Fixed nearestT = 0;
    Fixed best = 0;
    for (int32_t first = 0; first + 4 <= count; first += 4) {
      Fixed t = 0;
      const Fixed distance = Host().SegmentDistance(points + first, &point, &t);
      if (first == 0 || distance < best) best = distance, nearest = first, nearestT = t;
    }
    const double before = nearest > 0 ? FixedToDouble(Host().BezierPathLength(points, nearest)) : 0.0;
    const double along = before + LengthUpTo(points + nearest, FixedToDouble(nearestT));
    percent = int16_t(std::lround(100.0 * std::clamp(along / length, 0.0, 1.0)));
  }
  Host().FreeMemBlock(data);
  return percent;
}

ChoiceResult PlaceStepsOnPath(const StepList& members, ObjectRef path, const BlendRecord& record) {
  if (members.count < 1) return kChoiceNotHandled;
  MemBlock data = Host().ConvertObjectToPath(path, 1);
  if (data == nullptr) return kChoiceNotHandled;
  const FixedPoint* points = Points(data);
  const int32_t count = PointCount(data);
  const double length = FixedToDouble(Host().BezierPathLength(points, count));
  if (length <= 0) {
    Host().FreeMemBlock(data);
    return kChoiceNotHandled;
  }
  const double start = record.pathStart / 100.0;
  const double end = record.pathEnd / 100.0;
  // Round a closed path the last member stands a gap before the first one,
  // which would otherwise lie on it.
  const bool round = IsPathClosed(data) && record.pathEnd >= 100;
  const int32_t gaps = round ? members.count : members.count - 1;
  for (int32_t i = 0; i < members.count; ++i) {
    const double at = gaps > 0 ? start + (end - start) * i / gaps : start;
    FixedPoint point{};
    if (Host().BezierPointAtLength(points, count, DoubleToFixed(at * length), &point, nullptr) < 0) break;
    const ObjectRef member = members.items[i];
    const FixedPoint centre = StepCentre(member);
    Host().MoveObjectBy(member, point.h - centre.h, point.v - centre.v);
  }
  Host().FreeMemBlock(data);
  return kChoiceDone;
}

}  // namespace lm::morphsteps
