// The palette menu's Palette Options: which picture columns the palette
// shows. It changes only the palette, so it is no undo step.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kPaletteOptionsDialogId = 5005;

// OK keeps the boxes' choice, lays the list out again and stores it;
// Cancel changes nothing.
void RunPaletteOptions(DialogWindow* palette);

}  // namespace lm::sheetdeck
