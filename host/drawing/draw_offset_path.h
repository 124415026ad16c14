// A stroke drawn off its path: the current cairo path, flattened, moved
// across itself, for the passes of a stroke effect that shifts them
// (DrawState::strokeOffset).
#pragma once

#include <cairo.h>

namespace lm::host {

// Replaces the current path by its flattened copy moved `distance` user
// units to the right of its direction of travel on the page (left for a
// negative distance). Each vertex moves along the mean of its segments'
// normals, far enough to keep both segments `distance` away, at most four
// times `distance` at the sharpest turns.
void OffsetCurrentPath(cairo_t* cr, double distance);

}  // namespace lm::host
