// Inks and strokes in the module's dialog items: an ink swatch in a
// user-drawn item (the ink filling it inside a black frame), an ink set as
// the host port's fill or pen, and the host's pickers shown under an item.
#pragma once

#include "sdk/draw_port.h"
#include "sdk/procs/ui_types.h"

namespace lm::specsheet {

// False when the ink has no data (none).
bool SetPortInk(DrawPortProcs& port, InkRef ink, bool fill);
void DrawInkSwatch(const DialogDrawItemRecord& record, InkRef ink);
// The host's ink picker under `item`: the ink chosen, or `current`.
InkRef PickInkUnder(DialogWindow* dialog, int32_t item, InkRef current);
// The host's frame picker under `item`, its strokes named by the part `kind`
// asks for: the stroke chosen, or -1.
StrokeRef PickStrokeUnder(DialogWindow* dialog, int32_t item, int32_t kind);

}  // namespace lm::specsheet
