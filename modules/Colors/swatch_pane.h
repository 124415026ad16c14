// The CMYK swatch pane (dialog 1004, pane 1): a square field in which two
// chosen CMYK components vary across and down while the other two keep
// their fields' values; a click or drag picks the two, the four
// percentages can be typed.
#pragma once

#include <cstdint>

#include "color_state.h"
#include "sdk/procs/ui_types.h"

namespace lm::colors {

inline constexpr int16_t kSwatchPaneDialog = 1004;

// The pane's events; 0 for those it leaves to the common pane buttons.
int32_t SwatchPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra);

// The four fields from the current colour.
void RefreshSwatchPane(ColorManagerState& state);

// The axes after the user chose component `chosen` for axis `axis` (0
// across, 1 down): choosing the other axis's component swaps them.
void ChooseSwatchAxis(int32_t axes[2], int32_t axis, int32_t chosen);

}  // namespace lm::colors
