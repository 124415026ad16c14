// What the user sees over a page on screen besides the page itself.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;
class RasterTarget;

// The page's guide store: the grid's dots and the ruler guides, each drawn
// only while shown, in the guide layer's colour. Never part of what prints
// or exports.
void DrawGuideAids(Host& host, PageRef page, RasterTarget& raster);

// The flow markers of the page's linked text frames, as the tools that flow
// text draw them (TM_DRAW_FLOW_MARKER): on screen only.
void DrawFlowMarkers(Host& host, PageRef page);

// An animation's onion skin: the frames before and after the current one,
// as many as the document's range says, drawn faintly over it once it is
// drawn. A frame shows its own layers there; the master's, which every
// frame shares, are the current frame's already. Only the current frame
// shows them, and only while the range is switched on.
void DrawOnionSkin(Host& host, PageRef page, RasterTarget& raster);

}  // namespace lm::host
