// An animation's onion skin: the frames before and after the current one,
// as many as the document's range says, drawn faintly over it. A frame
// shows its own layers there; the master's, which every frame shares, are
// the current frame's already. Only the current frame shows them, and only
// while the range is switched on.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;
class RasterTarget;

// Draws into `raster` after the page itself was drawn.
void DrawOnionSkin(Host& host, PageRef page, RasterTarget& raster);

}  // namespace lm::host
