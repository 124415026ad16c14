// What a smart line's end is dragged onto: the object under the pointer and
// the connection site nearest the pointer, a group's member rather than the
// group, an ordinary object before a smart line (which is a target only near
// its start or end).
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::connector {

// The object of the current layer under `point` (the excluded line left
// out) and its site; 0 when none.
ObjectRef FindTargetUnderPoint(ObjectRef excluded, FixedPoint point, int16_t* site);

// One step of a drag: the pointer's place, the target under it (0: none)
// and its site; `out` is the target's site point, or the pointer's place
// when there is no target other than `excluded`.
ObjectRef TrackTarget(ObjectRef line, FixedPoint* out, int16_t* site, ObjectRef excluded);

}  // namespace lm::connector
