// The members of a bound pair spread along their path: keyA at the start of
// the pair's range of it, keyB at its end, the steps evenly by length
// between them.
#include "blend_state.h"
#include "choice_seams.h"
#include "live_spacing.h"
#include "outlines.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {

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
