// What the painting tools' options dialogs share: the record that runs one
// and their whole-number fields.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// The modal dialog `id` of the module's resources with its procedure, the
// options copy it edits and its title, at the tools' usual placement.
DialogRecord ToolOptionsDialog(int16_t id, DialogProc proc, void* data, const char* title);
// A number field of whole numbers from `minimum` to `maximum`, step 1.
EditItemSetup WholeNumberField(int32_t item, int32_t minimum, int32_t maximum);

}  // namespace lm::brushwork
