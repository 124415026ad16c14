// The Slide Show panel's pointer chooser: the chosen pointer's picture in
// its frame, and the pop-up of the twelve pointers a click opens.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::presenter {

// The chooser drawn at the item's rectangle: its frame with the picture of
// pointer `choice` (1..12) inside, greyed when `disabled`.
void DrawPointerChooser(void* dc, const Rect16& rect, int32_t choice, bool disabled);

// Runs the pop-up of pointers; the one the user picked (1..12), or 0 when
// the pop-up was closed without a choice.
int32_t ChoosePointer();

}  // namespace lm::presenter
