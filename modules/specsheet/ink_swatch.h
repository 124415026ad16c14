// Inks drawn by the module: an ink swatch in a user-drawn item (the ink
// filling it inside a black frame), and an ink set as the host port's fill
// or pen.
#pragma once

#include "sdk/draw_port.h"
#include "sdk/procs/ui_types.h"

namespace lm::specsheet {

// False when the ink has no data (none).
bool SetPortInk(DrawPortProcs& port, InkRef ink, bool fill);
void DrawInkSwatch(const DialogDrawItemRecord& record, InkRef ink);

}  // namespace lm::specsheet
