// What the module's dialogs share: running one modally with the usual
// placement, and setting up a number field.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/procs/documents_types.h"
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

// The texts of one undoable change: its Undo and Redo names, and what it
// does for the error alert.
struct StepTexts {
  int32_t undo, redo, operation;
};
// Runs `change` in an undo group named by `texts`; a failure (its status)
// drops the group and is reported.
int32_t RunUndoStep(const StepTexts& texts, const std::function<int32_t()>& change);
// Redraws a guide-store object once its change is made, when it is shown:
// `shownNow` answers whether it is, `objectOf` finds it.
int32_t RefreshWhenShown(PageRef page, int32_t (*shownNow)(PageRef, int32_t*),
                         int32_t (*objectOf)(PageRef, int32_t*, ObjectRef*));

}  // namespace lm::guides
