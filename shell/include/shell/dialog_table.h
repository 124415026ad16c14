// A dialog procedure as a table from dialog event to handler, the dialog
// procedure's form of MessageTable:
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
// and answers whether it handled the event (an integer or a bool). An event
// that needs a record and comes without one, or a dialog without its user
// data, is left unhandled (0) before any handler runs; every handler runs
// behind Guard. The First handler sees every event before the table (the
// events all the dialogs of a module answer alike); an event it handles goes
// no further. A code the table does not hold is left unhandled.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "sdk/message_record.h"
#include "sdk/procs/ui_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm {

template <typename Context>
class DialogTable {
 public:
  using FirstHandler = bool (*)(Context& context, DialogWindow* window, int32_t item, uint32_t code);

  template <uint32_t Code, typename Handler>
  DialogTable& On(Handler handler) {
    auto function = +handler;  // a function, or a lambda that captures nothing
    using Function = decltype(function);
    static_assert(std::is_pointer_v<Function>, "a handler is a function or a lambda without captures");
    for (const Entry& entry : entries_)
      if (entry.code == Code) throw std::logic_error("a dialog event has two handlers");
    entries_.push_back({Code, &Call<Code, Function>, reinterpret_cast<ErasedFunction>(function)});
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
    for (const Entry& entry : entries_)
      if (entry.code == code) return entry.call(entry.function, *context, window, item, code, extra);
    return 0;
  }

 private:
  using ErasedFunction = void (*)();
  struct Entry {
    uint32_t code;
    int32_t (*call)(ErasedFunction function, Context& context, DialogWindow* window, int32_t item, uint32_t code,
                    void* extra);
    ErasedFunction function;
  };

  template <uint32_t Code, typename Function>
  static int32_t Call(ErasedFunction erased, Context& context, DialogWindow* window, int32_t item, uint32_t code,
                      void* extra) {
    const auto function = reinterpret_cast<Function>(erased);
    if constexpr (std::is_invocable_v<Function, Context&, DialogWindow*, int32_t>) {
      return Guard([&] { return int32_t(function(context, window, item)); });
    } else if constexpr (std::is_invocable_v<Function, Context&, DialogWindow*, int32_t, uint32_t>) {
      return Guard([&] { return int32_t(function(context, window, item, code)); });
    } else {
      static_assert(TypedMessage<Code>, "the event names no record: give it a MessageRecord beside it in sdk/");
      using Record = MessageRecordOf<Code>;
      static_assert(std::is_invocable_v<Function, Context&, DialogWindow*, int32_t, Record&>,
                    "the handler does not take the event's record");
      auto* record = static_cast<Record*>(extra);
      if (record == nullptr) return 0;
      return Guard([&] { return int32_t(function(context, window, item, *record)); });
    }
  }

  std::vector<Entry> entries_;
  FirstHandler first_ = nullptr;
};

}  // namespace lm
