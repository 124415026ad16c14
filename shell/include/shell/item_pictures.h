// A host picture item's bitmaps among the module's own resources.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm {

// Gives item `item` of `window` its bitmap when off, when on and, unless 0,
// when it cannot be used (without one the host greys the shown bitmap).
void SetItemPictures(DialogWindow* window, int32_t item, int32_t off, int32_t on, int32_t disabled = 0);

}  // namespace lm
