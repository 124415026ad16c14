// The colour of the selected object taken up as the colour being edited.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::colors {

// On a change of the selection: a single selected object's fill (or pen)
// colour becomes the module-wide current colour.
void PickUpSelectionColor();

}  // namespace lm::colors
