// What the module's dialogs share: running one modally with the usual
// placement, and setting up a number field.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::guides {

// The dialog's answer: nonzero for OK.
int32_t RunModuleDialog(int16_t id, DialogProc proc, void* data, int32_t titleId);

struct NumberField {
  int16_t item;
  bool measurement;  // a length in points, else a plain number
  double step;
  int16_t decimals;
  double minimum, maximum;
};
void InitNumberField(DialogWindow* window, const NumberField& field);

}  // namespace lm::guides
