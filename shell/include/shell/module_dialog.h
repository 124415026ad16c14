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
// Makes `item` a pop-up of `count` of the module's bitmaps from `firstBitmap`
// on, the chosen one shown; its entries are named by the strings from `firstString` on.
void InitPicturePopupItem(DialogWindow* window, int16_t item, int32_t firstString, int32_t firstBitmap, int32_t count);

// Whether the point (as `GlobalToItemPoint` gives it) lies on `item` as the dialog shows it.
bool ItemHoldsPoint(DialogWindow* window, int32_t item, int16_t v, int16_t h);

// For an item the module draws as a button: waits for the pointer's button
// to come up and answers whether it was let go over `item` (then it acts).
bool ReleasedOverItem(DialogWindow* window, int32_t item);

}  // namespace lm
