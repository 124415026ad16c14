// The Type criterion's chooser on the Objects tab: a button showing the
// current set's kind, and the pop-up grid of the ten kind pictures it opens.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::find {

// The control id of the pop-up's grid.
inline constexpr int16_t kTypeGridId = 96;

// Draws the button: the kind's picture, the small arrow, a black frame.
int32_t DrawTypeChooser(DialogWindow* page, int32_t item, const DialogDrawItemRecord& record);

// The user pressed the button: the pop-up opens over it and runs until it
// closes (a chosen cell closes it). Nothing happens when it cannot be made.
void RunTypeChooser(DialogWindow* page, int32_t item);

}  // namespace lm::find
