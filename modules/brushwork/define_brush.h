// Define Brush: the selected pixels of the edited paint image become a new
// sampled brush at the end of the list. Dark pixels give full coverage,
// white ones and unselected ones none; the brush is cut to the smallest
// rectangle that holds ink under the selection.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// Nothing happens without an edited image that offers a selection; a
// failure (an area without ink too) is shown in an alert.
void DefineBrush(DialogWindow* palette, int16_t toolId);

}  // namespace lm::brushwork
