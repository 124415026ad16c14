// The pointer of a hook event in the places the edit marks are drawn: a
// view that is zoomed or scrolled hands its events in the view's points, so
// they go back through the view's transformation to document points first.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/module_resources.h"
#include "sdk/procs/pointer_types.h"

namespace lm::extrude {

// The document point under an event's (or the mouse's) view point.
FixedPoint ViewToDocument(FixedPoint view);
// That document point in window pixels.
WindowPoint ViewToWindow(FixedPoint view);

// Sets cursor `cursor` of `instance` and the pointer help `help` of the
// module (0: no help).
void ShowPointer(InstanceHandle instance, int32_t cursor, int32_t help);

}  // namespace lm::extrude
