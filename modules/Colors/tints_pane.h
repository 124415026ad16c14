// The tints pane (dialog 1001) of panes 2 (CMYK Tints), 5 (RGB Tints) and
// 10 (Grayscale): a tint of the current colour, either its spot tint or a
// mix with a tint colour, or a grey level; the result is the state's tint base.
#pragma once

#include <cstdint>

#include "color_state.h"
#include "sdk/procs/ui_types.h"

namespace lm::colors {

inline constexpr int16_t kTintsPaneDialog = 1001;

bool UsesTintsPane(int32_t pane);

// The pane's events; 0 for those it leaves to the common pane buttons.
int32_t TintsPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra);

// The pane entered: the tint base from the current colour, the items of
// the pane number, the field from the colour.
void RefreshTintsPane(ColorManagerState& state);

// The pane left for another: with the Spot Color box on the tint goes
// into both colours as a spot tint, else the result becomes the current colour.
void LeaveTintsPane(ColorManagerState& state);

}  // namespace lm::colors
