// The Animated GIF palette tool: a click asks for a GIF file and places it
// as an animated GIF object at its pixel size in points, top-left at the click.
#pragma once

#include <cstdint>

namespace lm::flipbook {

// Registers the tool; false when the host refused it.
bool RegisterGifTool(int16_t toolId);

}  // namespace lm::flipbook
