// The control handles of an easy shape under edit: where each handle sits,
// the region a drag of it may reach, and what moving it does to the
// outline. Positions are document units; the outline's points stay
// fractions of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "easy_shape_data.h"
#include "sdk/geometry.h"

namespace lm::shapekit {

struct ShapeHandle {
  int32_t control = 0;  // 1..5 from 'Ctrl', 0 for a 'CPts' point
  size_t subpath = 0;   // the point the handle stands on
  size_t point = 0;
  int32_t record = 0;  // from 1 at the first point after the first header
  FixedPoint position{};
  FixedPoint low{};  // the allowed region, edges included
  FixedPoint high{};
};

// The handles of `shape` in the frame `frame`, in list order.
std::vector<ShapeHandle> BuildHandleList(const EasyShape& shape, const FixedRect& frame);

// The first handle less than `reach` from `point` in both coordinates.
const ShapeHandle* HandleNear(const std::vector<ShapeHandle>& handles, const FixedPoint& point, int32_t reach);

// `point` brought into the handle's allowed region.
FixedPoint ClampToHandle(const ShapeHandle& handle, const FixedPoint& point);

// Moves `handle` to `to` (clamped first) and reshapes the outline by its
// control; the handle's position follows. Sets `boundsChanged` and
// `newFrame` (document units) when the points now span another rectangle.
void ApplyHandleMove(EasyShape& shape, ShapeHandle& handle, const FixedPoint& to, const FixedRect& frame,
                     bool& boundsChanged, FixedRect& newFrame);

// Every point of `shape` re-expressed from fractions of `from` to fractions
// of `to`.
void ReframeShape(EasyShape& shape, const FixedRect& from, const FixedRect& to);

// The shape's outline as the path block the object data stores.
PathBlock PathBlockOf(const EasyShape& shape);

}  // namespace lm::shapekit
