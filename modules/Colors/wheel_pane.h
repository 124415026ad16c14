// The HSL wheel pane (dialog 1003, pane 8): hue around a colour wheel,
// saturation from its centre out, shaded to the lightness of the fields;
// a marker at the colour's place, a lightness bar and three fields.
#pragma once

#include <cstdint>

#include "color_state.h"
#include "sdk/procs/ui_types.h"

namespace lm::colors {

inline constexpr int16_t kWheelPaneDialog = 1003;

// The pane's events; 0 for those it leaves to the common pane buttons.
int32_t WheelPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra);

// The fields and the marker from the current colour.
void RefreshWheelPane(ColorManagerState& state);

}  // namespace lm::colors
