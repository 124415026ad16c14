// Turning an extruded object a 10-degree step about one axis, as its own
// undoable step.
#pragma once

#include <cstdint>

#include "math3d.h"
#include "sdk/procs/documents_types.h"

namespace lm::extrude {

// One 10-degree turn of an extruded object about axis 0 (x), 1 (y) or any
// other (z), recorded as a Rotate3DAction step; other objects are left alone.
void RotateStep(ObjectRef object, int32_t axis, bool positive);

}  // namespace lm::extrude
