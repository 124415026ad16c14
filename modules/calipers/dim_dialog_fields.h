// Item set-up shared by the dimension dialogs.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::calipers {

// A number field with its range, arrow step and decimals.
void InitNumberField(DialogWindow* window, int16_t item, double minimum, double maximum, double step, int16_t decimals);
// Gives the pop-up (or, with `combo`, the combo box) its menu, which the item
// then owns.
void InitMenuItem(DialogWindow* window, int16_t item, MenuHandle menu, bool combo = false);

}  // namespace lm::calipers
