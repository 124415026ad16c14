// Dialog 1000's own painting: the swatches, the unprintable colour's
// warning and corrected swatch, the convert toggle and the title bar.
#pragma once

#include "color_state.h"

namespace lm::colors {

// The painted items of the open dialog take the module's painting, until
// DetachPaintedItems as the dialog closes.
void AttachPaintedItems(ColorManagerState& state);
void DetachPaintedItems(ColorManagerState& state);

// Shows the warning and the corrected swatch when the colour being edited
// does not print (the host's gamut), hides them when it does, and has the
// swatches painted again.
void CheckPrintability(ColorManagerState& state);

// A click on the corrected swatch: its printable colour, in RGB, becomes
// the current and the starting colour.
void TakeCorrectedColor(ColorManagerState& state);

}  // namespace lm::colors
