// The Smart Line manager: the dialog in which the user changes a line's
// kind and, by kind, its length, its direction or its vertical ends; a
// confirmed change is one undo step and reshapes the line around its start.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::connector {

// Runs the manager for the line; true when the line was a smart line.
bool RunSmartLineManager(ObjectRef line);

// Applies a kind and parameter to the line as one undo step; true when
// something changed.
bool ApplyManagerChanges(ObjectRef line, int32_t kind, int32_t parameter);

// The angle the manager shows for a direction (radians, 0..2pi) and the
// direction an entered angle stands for; `reverse` counts angles the other way.
int32_t ShownAngle(double direction, bool reverse);
double EnteredDirection(double shown, bool reverse);

}  // namespace lm::connector
