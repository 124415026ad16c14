// Turning an extruded object: a new orientation, or a 10-degree step about
// one axis, each as its own undoable step.
#pragma once

#include <cstdint>

#include "math3d.h"
#include "sdk/procs/documents_types.h"

namespace lm::extrude {

// The object's orientation becomes `m` (compose false) or orientation x m
// (compose true), under one undo step that keeps the orientation and size
// it had. Edit mode's own door until the edit mode is there: the object is
// turned in place without entering it. 0 when done.
int16_t EditExtrude(ObjectRef object, const Matrix4& m, bool compose);

// One 10-degree turn of an extruded object about axis 0 (x), 1 (y) or any
// other (z), recorded as a Rotate3DAction step; other objects are left alone.
void RotateStep(ObjectRef object, int32_t axis, bool positive);

}  // namespace lm::extrude
