// The module's tool data: the palette's window, the object it last found
// selected, the module's tool id and the settings the palette edits.
#pragma once

#include <cstdint>

#include "sdk/envelope_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::envelope {

struct EnvelopeToolData {
  DialogWindow* palette;  // null while the palette is closed
  int32_t currentObject;
  int32_t toolId;
  EnvelopeSettings settings;
};

// Null before TM_INIT and after TM_QUIT.
EnvelopeToolData* ToolData();

}  // namespace lm::envelope
