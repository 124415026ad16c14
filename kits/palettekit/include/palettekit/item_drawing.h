// A palette's own items (previews, wells, editors) drawn off screen: each is
// drawn at its size through the host's drawing port (one pixel a point, the
// item's top left at the origin) and then copied onto the item's context in
// one transfer, so the user never sees it half drawn.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/draw_port.h"
#include "sdk/geometry.h"

namespace lm::palettekit {

// White inside a black frame, then `draw` through the port, all off
// screen, with the drawing state saved around it; then onto `target` (the
// item's device context, in which `rect`, the item in dialog coordinates,
// lies) at `rect`. Nothing is drawn for a null target or an empty rectangle.
void DrawItemOffscreen(void* target, const Rect16& rect,
                       const std::function<void(DrawPortProcs& port, int32_t width, int32_t height)>& draw);

}  // namespace lm::palettekit
