// Modal dialogs of the calling module's resources.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::palettekit {

// Runs dialog `dialogId` of this module modally with the settings every
// modal dialog of the module uses, when a loaded tool has `toolCode`; the
// dialog's result (1 OK, 0 Cancel), 0 when no tool has the code. The title
// keeps at most 51 characters.
int32_t RunToolDialog(uint32_t toolCode, int16_t dialogId, DialogProc proc, void* userData, const char* title);

}  // namespace lm::palettekit
