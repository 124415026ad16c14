// The Color Manager window's listeners: an ink picked from a drawing and a
// change of the text attributes make their colour the one being edited.
#pragma once

#include "color_state.h"

namespace lm::colors {

// Both subscriptions made; a listener that cannot be made leaves the window
// without live updates, and nothing is reported.
void StartColorListener(ColorManagerState& state);
void StopColorListener(ColorManagerState& state);

}  // namespace lm::colors
