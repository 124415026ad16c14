// Points and colours of the screen: where the mouse is in a dialog's or an
// item's own coordinates, and the colour of the screen under the mouse.
#pragma once

#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm::palettekit {

// The cursor in the client coordinates of the item's window, or of the
// dialog's when `item` is 0 (vertical first).
void GetMouseInClient(DialogWindow* dialog, Point16* out, int32_t item);

// The colour of the screen under the host's mouse point, each byte b as the
// 16-bit component b x 257; black when the screen cannot be read there.
void PickScreenColor(RGBColor16* out);

}  // namespace lm::palettekit
