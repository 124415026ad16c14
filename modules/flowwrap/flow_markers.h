// The flow markers of linked frames: a small arrow under a frame whose text
// goes on in a later frame (beside it, on the left, for vertical text), with
// a plus while the text goes on in a frame the user linked and a filled
// triangle while it waits in the chain's holder; the preference that shows
// them; and the redraws the movers ask for when a frame's state changes.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// The flow-marker preference ('TexU', 0): nonzero when shown; shown when
// the block does not exist.
int8_t FlowMarkersShown();

// Draws the marker of the text being drawn (TM_DRAW_FLOW_MARKER), in the
// current port; nothing when no later frame holds text.
void DrawFlowMarker(const TextObjectInfo* info);
// True when a frame after `object` holds text (a frame that is not a text
// has the chains checked again and gives false).
bool AnyLaterFrameHasText(ObjectRef object);
// 0 for a frame with no next frame (or, with `onCurrentPage`, one on
// another page), 1 for a horizontal frame, 3 for a vertical one; read from
// `record` when the frame's text is open in it.
int16_t FlowMarkerState(ObjectRef object, bool onCurrentPage, const TextRecord* record);
// The band the frame's marker lies in, 8 points deep under the frame (left
// of it for vertical text), as the frame's transformation places it (the
// box of the band turned with the frame); false when the frame has no
// marker place.
bool FlowMarkerBand(ObjectRef object, FixedRect* band);
// True when the document point lies in the band, taken in the frame's own
// space: a press beside a turned frame's band does not hit it.
bool FlowMarkerBandHolds(ObjectRef object, FixedPoint point);

// The band of the frame's flow marker is to be drawn again (`record`: the
// frame's open record, or null).
void InvalidateFlowMarker(ObjectRef frame, TextRecord* record);
void RedrawFlowMarkerOf(ObjectRef frame);

}  // namespace lm::flowwrap
