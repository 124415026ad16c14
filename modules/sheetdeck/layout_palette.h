// The floating Document Layout palette: made, shown, restored and placed.
// Its rows and events come with the palette's window code.
#pragma once

#include <cstdint>

#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Makes the palette when there is none (shown when `show`), otherwise brings it to the front.
void ShowLayoutPalette(bool show);
// The palette, made hidden when there is none; null when it cannot be made.
DialogWindow* EnsureLayoutPalette();
void RestoreLayoutPalette();
void PlaceLayoutPalette(const LayoutPlacePaletteRecord& record);
// The palette window when it is still open; forgets one the host closed.
DialogWindow* LivePalette();

}  // namespace lm::sheetdeck
