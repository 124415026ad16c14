// A press on the flow marker under (or beside) a linked text frame of the
// current layer, offered to the tools that draw the markers.
#pragma once

#include "sdk/procs/pointer_types.h"

namespace lm::host {

// True when a tool took the press (TM_FLOW_MARKER_HIT, the frame and the press).
bool ToolsTakeFlowMarkerPress(const ToolMouseEvent& event);

}  // namespace lm::host
