// The gradient palette follows the selection: it shows the gradient of the
// first selected object's fill or pen (as the ink palette targets), or with
// nothing selected of the current fill or pen.
#pragma once

#include <cstdint>

namespace lm::gradient {

// Loads that gradient into the palette when it differs from the current one
// (or the selection was empty before); the result of the load, else 0.
int32_t SyncPaletteWithSelection();

}  // namespace lm::gradient
