// The level pop-up of the transparency tools: a slider and its percent,
// opened where the user right-clicked, preset to the level there.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"

namespace lm::gradient {

inline constexpr int16_t kLevelPopupDialog = 5601;
inline constexpr int32_t kLevelPopupText = 5602, kLevelPopupSlider = 5603;

// Shows the pop-up at the window point preset to *level (16.16 percent)
// while an edit session runs; true when the user confirmed, *level then
// holding the chosen whole percent. False without `show`, without a
// session, or when the pop-up was cancelled (*level unchanged).
bool AskLevel(WindowPoint at, bool show, Fixed& level);

// The whole percent the pop-up shows: in before it opens, out after.
int32_t TransparencyPercent();

}  // namespace lm::gradient
