// A click on a frame's flow marker picks it: the next press on the page
// places a new frame of the chain there, after the frame.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// TM_FLOW_MARKER_HIT: `press` is the host's press (a ToolMouseEvent). 1
// when the press is on the marker of a frame whose next frame holds text and
// the hook that places the new frame is installed; 0 otherwise.
int32_t FlowMarkerHit(ObjectRef object, const ToolMouseEvent* press);
// The frame whose marker was picked, or -1 while none is.
ObjectRef PickedMarkerFrame();

}  // namespace lm::flowwrap
