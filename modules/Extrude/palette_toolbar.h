// The palette's toolbar (item 108): six buttons that turn the palette's
// extruded object by 10 degrees about x, y or z, one way or the other, and
// three drop-down buttons with panels of orientation and light presets.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::extrude {

inline constexpr int16_t kItemToolbar = 108;
inline constexpr int32_t kButtonTurnFirst = 500;  // 500/501 about x, 502/503 about y, 504/505 about z
inline constexpr int32_t kButtonTurnLast = 505;
inline constexpr int32_t kToolbarStrip = 109;
inline constexpr int32_t kToolbarImageWidth = 16;
inline constexpr int32_t kToolbarImageHeight = 16;

// The toolbar's buttons added to item 108 of the open palette.
void CreatePaletteToolbar(DialogWindow* window);
// Its button records freed, as the palette closes.
void DestroyPaletteToolbar();

// A press on item 108: `extra` names the pressed button when a mouse pressed
// it; otherwise the item's value does. Answers 1 for a button of the bar.
int32_t OnPaletteToolbar(DialogWindow* window, const void* extra);
// A drop-down button (506-508): its panel of presets. 1 for those buttons.
int32_t OnPaletteDropDown(DialogWindow* window, int32_t button);

}  // namespace lm::extrude
