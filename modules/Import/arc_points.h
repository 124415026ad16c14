// A three-point arc as a host arc object: the circle through the start, end
// and through points, its angles in the host's convention and its bounds.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::import {

// Sets the arc object's start and sweep, `outRect` to the arc's bounds,
// `outCentre` to the circle's centre and, when given, `outOval` to the whole
// circle's rectangle (the host arc's frame): 0, or -1 (nothing set) when the
// circle does not fit the 16.16 range.
int32_t MapArcPoints(ObjectRef arcObject, const FixedPoint& start, const FixedPoint& end, const FixedPoint& through,
                     FixedRect& outRect, FixedPoint& outCentre, FixedRect* outOval = nullptr);

}  // namespace lm::import
