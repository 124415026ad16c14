// The bars pane (dialog 1002): the current colour as CMYK, RGB or HSL
// numbers, each with a colour bar of its component and a thumb to drag;
// in RGB also the web-safe levels in hexadecimal.
#pragma once

#include <cstdint>

#include "color_state.h"
#include "sdk/procs/ui_types.h"

namespace lm::colors {

inline constexpr int16_t kBarsPaneDialog = 1002;
inline constexpr int16_t kFirstBarItem = 1130;      // 1130-1133
inline constexpr int16_t kFirstValueItem = 1134;    // 1134-1137
inline constexpr int16_t kFirstWebSafeItem = 1155;  // 1155-1157

// The pane's events; 0 for those it leaves to the common pane buttons.
int32_t BarsPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra);

// The fields, bars and labels from the current colour, for the pane's model.
void RefreshBarsPane(ColorManagerState& state);

bool IsBarsPane(int32_t pane);

}  // namespace lm::colors
