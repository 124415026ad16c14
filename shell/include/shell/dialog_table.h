// A dialog procedure whose dialog keeps its state in the dialog's user data:
// the DialogEvents table with that state passed first to every handler.
//
//   const DialogTable<LevelsDialog> kEvents =
//       DialogTable<LevelsDialog>{}.First(&CommonEvent).On<TM_DIALOG_INIT>(&Init).On<TM_DIALOG_DRAW_ITEM>(&Draw);
//   int32_t LevelsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
//     return kEvents.Dispatch(window, item, code, extra);
//   }
//
// The context is the dialog's user data, cast here once. A handler takes
//   (Context&, DialogWindow*, int32_t item)                  the event's record is not read;
//   (Context&, DialogWindow*, int32_t item, Record&)         the record MessageRecord<Code> names (const too);
//   (Context&, DialogWindow*, int32_t item, uint32_t code)   one handler for several codes;
// and answers whether it handled the event (an integer or a bool). The
// record's door and the guard are those of every message table
// (message_table.h); a dialog without its user data is left unhandled (0)
// before any handler runs. The First handler sees every event before the
// table (the events all the dialogs of a module answer alike); an event it
// handles goes no further.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm {

template <typename Context>
class DialogTable {
 public:
  using FirstHandler = bool (*)(Context& context, DialogWindow* window, int32_t item, uint32_t code);

  template <uint32_t Code, typename Handler>
  DialogTable& On(Handler handler) {
    events_.template On<Code>(handler);
    return *this;
  }

  DialogTable& First(FirstHandler handler) {
    first_ = handler;
    return *this;
  }

  int32_t Dispatch(DialogWindow* window, int32_t item, uint32_t code, void* extra) const {
    auto* context = static_cast<Context*>(Host().GetDialogUserData(window));
    if (context == nullptr) return 0;
    if (first_ != nullptr && Guard([&] { return first_(*context, window, item, code); })) return 1;
    return events_.Dispatch(code, extra, 0, *context, window, item);
  }

 private:
  ContextMessageTable<Context&, DialogWindow*, int32_t> events_;
  FirstHandler first_ = nullptr;
};

}  // namespace lm
