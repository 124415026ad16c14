// Drawing a picture of objects (the host's flattened form) into a rectangle,
// optionally into a device context instead of where the host draws now.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::palettekit {

// Draws `picture` scaled into `destination` (16.16 document points) with the
// pen reset; with `dc` the drawing lands in that device context. `keepFrames`
// lets an animated GIF object draw its frames while the picture is drawn; the
// drawing state's flag is put back afterwards. Nothing for a null picture.
// Answers 0.
int32_t DrawObjectsToDC(const void* picture, void* dc, const FixedRect& destination, bool keepFrames);

}  // namespace lm::palettekit
