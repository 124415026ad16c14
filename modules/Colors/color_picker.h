// The host's modal colour picker: dialog 1000 in a modal window titled
// "Color Editor", on a state of its own made from the default state.
#pragma once

#include "sdk/color_records.h"

namespace lm::colors {

// OK leaves the result byte 0, the edited colour and its name; Cancel (or
// closing the window) the result byte 1 and nothing else. A dialog that
// cannot be made leaves the request as it was.
void RunColorPicker(ColorPickerRequest& request);

}  // namespace lm::colors
