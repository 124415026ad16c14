// The Classic Arrows dialog: one of five basic shapes, cut to a half, made
// hollow or given a witness line; OK records it into the selected well.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::linecaps {

// Runs the dialog; on OK the shape becomes the selected well's arrowhead.
// Answers 1 for OK (the well filled), 0 for Cancel or a shape whose capture
// failed (the error shown, the well kept).
int32_t ClassicArrowsDialog();
int32_t ClassicArrowsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

}  // namespace lm::linecaps
