// The interactive choices and the live upkeep that the build and the
// dispatcher call on: choosing start points and a path, placing steps on a
// path, and re-blending a selected group with new settings.
#pragma once

#include <cstdint>

#include "blend_records.h"
#include "sdk/host_types.h"
#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

enum ChoiceResult : int16_t {
  kChoiceDone = 0,
  kChoiceCancelled = 1,
  kChoiceNotHandled = 2,
};

// Lets the user pick corresponding points on the two outlines (path blocks,
// changed in place): a click on an anchor of either, then one on the other.
// Cancelled by Esc or a double click (error 3); -1 without both outlines.
ChoiceResult ChoosePoints(MemBlock outlineA, MemBlock outlineB);
// Lets the user click the path to bind the steps to (flags of the blend);
// -1 when the user cancelled.
ObjectRef ChoosePath(int16_t toolId, uint32_t flags);
// Spreads the listed members (keyA, the steps, keyB) along the path over
// the record's range of it, their centres on it.
ChoiceResult PlaceStepsOnPath(const StepList& members, ObjectRef path, const BlendRecord& record);
// Where along the path (0 to 100, by length) the point nearest to `point`
// lies; -1 for no path or one without length.
int16_t PercentAlongPath(ObjectRef path, const FixedPoint& point);
// Re-blends every pair of a selected blend group in place with new
// settings, one undo record per pair; a shape count that leaves a pair
// fewer than two shapes or more than the palette allows is refused
// (kErrorNotBlendable) before anything changes.
ChoiceResult ReblendGroup(ObjectRef group, const BlendSettings& settings, BlendGroupInfo& info);
// Takes the pairs bound to the path off it: the path leaves each pair (it
// stays in the group) and the steps stand evenly on the line between the
// keys again, one undo record a pair; kChoiceNotHandled when no pair of the
// path's group is bound to it.
ChoiceResult UnbindFromPath(ObjectRef path);
// Binds the pairs of an unbound blend group to a path outside it: the path
// joins the group and each pair, which takes its even share of the
// settings' range of it (the steps stay where they are until re-blended),
// one undo record a pair; kChoiceNotHandled, with nothing changed, for a
// bound group or a path that is one of the blend's objects. `info` is read
// again.
ChoiceResult BindGroupToPath(ObjectRef group, ObjectRef path, const BlendSettings& settings, BlendGroupInfo& info);
// The path the pairs of a blend group are bound to (their records hold it);
// -1 when none is.
ObjectRef GetBlendPath(ObjectRef group);

}  // namespace lm::morphsteps
