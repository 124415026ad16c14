// The easy-shape edit mode: TM_EDIT_OBJECT shows the shape's control
// handles and installs the tool-event hook through which a press on a
// handle drags it, each drag one undoable step.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm::shapekit {

// TM_EDIT_OBJECT: 0 when the edit runs, -1 for a shape without handles.
int32_t BeginEasyShapeEdit(ObjectRef object);

// Ends a running edit (the handles taken away, the hook removed).
void EndEasyShapeEdit();

}  // namespace lm::shapekit
