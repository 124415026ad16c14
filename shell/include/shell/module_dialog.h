#pragma once
// The record of a modal dialog of this module, as every module opens one: at
// the host's placement, within the size limits all module dialogs share,
// with the title cut to what the record holds. The caller sets the flags of
// its dialog's kind and runs it (`Host().RunModalDialog`).
#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm {

DialogRecord ModuleDialogRecord(int16_t id, DialogProc proc, void* data, const char* title);

// Makes `item` a pop-up of `count` of the module's strings from `firstString` on.
void InitStringPopupItem(DialogWindow* window, int16_t item, int32_t firstString, int32_t count);

}  // namespace lm
