// The Vector Gradient tool's drag over the selection: the current gradient
// laid along the dragged line across the union of the selected objects'
// boxes, each object given it as its own fill placed in that union.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/gradient_records.h"

namespace lm::gradient {

// The gradient's points, fractions of the box B, from a drag from a to b
// (both relative to B's top left): radial and spiral in the square around
// B, boxed kinds from the dragged rectangle's corners.
void SetGradientGeometryFromDrag(GradientInk& ink, FixedPoint a, FixedPoint b, const FixedRect& box);

// Follows the drag that began at `from` and lays the current gradient
// over the selection as one undo step. 0 when done or nothing was to do
// (no selection, a drag of no length), else the failure's status.
// While the host records, the drag is a step of its own.
int32_t DragGradientOverSelection(FixedPoint from);

// A recorded drag replayed: `ink` (its points fractions of the union box)
// becomes the current gradient and is laid over the selection for
// `target` (1 the pen, else the fill) as one undo step. 0 when laid; the
// refusal when nothing is selected or the selection cannot take it.
int32_t LayGradientOverSelection(const GradientInk& ink, const std::string& name, int32_t target);

}  // namespace lm::gradient
