// The model menus of dialog 1000's toolbar (its drop-down buttons).
#pragma once

#include <cstdint>

#include "color_state.h"

namespace lm::colors {

// Shows the menu of model button `button` below it, the current pane
// checked; the pane chosen is switched to. Answers the chosen command, 0
// when the menu was dismissed or the button has none.
int32_t ShowModelMenu(ColorManagerState& state, int32_t button);

}  // namespace lm::colors
