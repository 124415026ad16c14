// The handles of the edit mode on the edit points (the shape mesh as drawn):
// which handle a press is on, whether it is on the outline, which joint of
// a 32-point outline a handle stands for, and where a drag or a nudge leaves
// the points.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"

namespace lm::envelope {

// Points around a handle that press it.
inline constexpr double kHandleReach = 4.0;

// The handle (0-based point) nearest the point, within reach, or -1.
int32_t HandleAt(const std::vector<FixedPoint>& points, const FixedPoint& at);
// True when the point is within reach of the outline's cubic segments.
bool OnOutline(const std::vector<FixedPoint>& points, const FixedPoint& at);

// The joint (1-based) a handle of a 32-point outline stands for: a corner or
// midpoint itself, or the end of the side before it at the same place; 0 for
// a control point.
int16_t JointOf(int32_t handle);
// The handles (0-based) a press on a joint selects: the joint and the anchor
// at its place, and for a corner the midpoints on either side as well.
std::vector<int32_t> JointSelection(int16_t joint);

// Where a drag of a joint to `now` leaves a 32-point outline of a joint
// style, from the outline at the drag's start.
void MoveJoint(int32_t style, int16_t joint, const FixedPoint& now, const std::vector<FixedPoint>& start,
               std::vector<FixedPoint>& live);
// Moves the selected handles of a free mesh by `by`; an anchor drags the
// anchor at its place along, so that the outline stays closed.
void MoveSelected(const std::vector<bool>& selected, const FixedPoint& by, const std::vector<FixedPoint>& start,
                  std::vector<FixedPoint>& live);
// Marks the handle and the anchors at its place.
void MarkHandle(const std::vector<FixedPoint>& points, int32_t handle, bool on, std::vector<bool>& selected);

}  // namespace lm::envelope
