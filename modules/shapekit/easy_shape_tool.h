// Making an easy shape: the drag that sets its frame, the outline stored
// with the tool's template, one undoable step, and the recorded step that
// replays it.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"

namespace lm::shapekit {

struct RegisteredTemplate;

// The frame a drag from `start` to `mouse` spans; from the centre, the
// start is its centre and the mouse one corner.
FixedRect DragFrame(const FixedPoint& start, const FixedPoint& mouse, bool fromCentre);

// Generates the outline of `entry` and stores it with the template in the
// object; 0 or an error.
int32_t StoreEasyShapeData(ObjectRef object, const RegisteredTemplate& entry, bool* takesText);

// TM_TOOL_MOUSE_DOWN of an easy-shape tool.
void CreateEasyShapeAt(PaletteTool* tool, const ToolMouseEvent* event);

// TM_ACTION_PLAY 26421: the shape of the recorded type in the recorded
// frame, the active tool left as it was.
int32_t ReplayEasyShapeCreation(ActionDescriptor* descriptor);

}  // namespace lm::shapekit
