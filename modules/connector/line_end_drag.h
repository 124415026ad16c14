// Dragging one end of an existing smart line: onto the same site it only
// moves, onto another object or site it is tied there anew; each drag posts
// one undo record.
#pragma once

#include <cstdint>

#include "sdk/object_handle_drag.h"

namespace lm::connector {

// TM_OBJECT_HANDLE_DRAG: the drag's error code (0 done).
int32_t DragSmartLineHandle(ObjectHandleDragRequest& request);

}  // namespace lm::connector
