// The flow markers of linked frames: the preference that shows them, and
// the redraws the movers ask for when a frame's overflow state changes.
// Drawing the markers is not built yet: the redraws change nothing.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// The flow-marker preference ('TexU', 0): nonzero when shown; shown when
// the block does not exist.
int8_t FlowMarkersShown();
// The band of the frame's flow marker is to be drawn again (`record`: the
// frame's open record, or null).
void InvalidateFlowMarker(ObjectRef frame, TextRecord* record);
void RedrawFlowMarkerOf(ObjectRef frame);

}  // namespace lm::flowwrap
