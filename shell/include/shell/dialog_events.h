// The table a dialog, palette or panel procedure dispatches on: each handler
// is given the window and the item before the event's record.
//
//   const DialogEvents kEvents = DialogEvents{}.On<TM_DIALOG_INIT>([](DialogWindow* w, int32_t) { ... });
//   int32_t Proc(DialogWindow* w, int32_t item, uint32_t code, void* extra) {
//     return kEvents.Dispatch(code, extra, 0, w, item);
//   }
//
// A dialog that keeps its state in its user data dispatches on DialogTable
// (dialog_table.h), which casts the user data once and passes it first.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "shell/message_table.h"

namespace lm {

using DialogEvents = ContextMessageTable<DialogWindow*, int32_t>;

}  // namespace lm
