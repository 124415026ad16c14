// The page's picture (item 105): the BMP file its text names, drawn unscaled
// in its top left corner inside a one-pixel black frame.
#pragma once

#include "sdk/procs/ui_types.h"

namespace lm::guidedsteps {

void AttachPicture(DialogWindow* dialog);
void DetachPicture(DialogWindow* dialog);

}  // namespace lm::guidedsteps
