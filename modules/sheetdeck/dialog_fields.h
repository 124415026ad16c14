// The set-up of the module's dialog fields: text and number fields with
// their limits, and enabling an item by a condition.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

void EnableItem(DialogWindow* dialog, int16_t item, bool on);
// A text field of at most `maximum` characters; a masked one shows '*'s.
void InitTextField(DialogWindow* dialog, int16_t item, int32_t maximum, bool masked);
// A whole-number field that refuses values outside minimum..maximum.
void InitNumberField(DialogWindow* dialog, int16_t item, int32_t minimum, int32_t maximum);

}  // namespace lm::sheetdeck
