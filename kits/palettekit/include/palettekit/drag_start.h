// Telling a click from a drag: palettes that let the user drag items out of
// a grid ask this right after the button went down.
#pragma once

#include <cstdint>

namespace lm::palettekit {

// Follows the pointer while the button is held: 1 as soon as it has moved 3
// pixels or more away from where it was first read, in either direction;
// 0 when the button is released first.
int32_t WaitForDragStart();

}  // namespace lm::palettekit
