// The pointer of a callout turns to the side of the body that faces its
// tip: the base moves from side to side round the body's outline, centred
// on the new side and as wide as it was.
#pragma once

#include <vector>

#include "easy_shape_data.h"
#include "sdk/geometry.h"

namespace lm::shapekit {

// `points` is a callout's first subpath in fractions of `frame`: six records
// of the tip and the base's first end, the body, six of the base's other
// end and the tip. A body that does not face `tip` (document units) is
// turned a side at a time until it does, at most once round; a subpath of
// twelve records or fewer has no body and stays.
void TurnPointerToTip(std::vector<ShapePoint>& points, const FixedPoint& tip, const FixedRect& frame);

}  // namespace lm::shapekit
