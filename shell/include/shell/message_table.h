// A module's dispatcher as a table from message code to handler:
//
//   const MessageTable kTable = MessageTable{}.On<TM_INIT>(&Init).On<TM_FILE_EXPORT>(&HandleExport);
//   int32_t ToolDispatch() { return kTable.Dispatch(*CurrentToolParams); }
//
// A handler takes one of:
//   ()                      the message's data is not read;
//   (Record&)               the record MessageRecord<Code> names (const too);
//   (uint32_t code, Record&) one handler for several codes of one record;
//   (Value)                 the plain value a value message carries;
//   (ToolParams&)           the untyped form, for codes whose data is a plain
//                           value or whose record depends on the receiver.
// and answers an integer, a bool, or nothing (answered 0). The one cast from
// the message's data to its record is here; a typed message that arrives
// without its record is refused (kResultRefused) before any handler runs, and
// every handler runs behind Guard, so an exception becomes the failure answer.
// A code the table does not hold goes to the Otherwise handler, or is
// answered 0.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/message_record.h"
#include "sdk/messages.h"
#include "sdk/tool_params.h"
#include "shell/guard.h"

namespace lm {

class MessageTable {
 public:
  template <uint32_t Code, typename Handler>
  MessageTable& On(Handler handler) {
    auto function = +handler;  // a function, or a lambda that captures nothing
    using Function = decltype(function);
    static_assert(std::is_pointer_v<Function>, "a handler is a function or a lambda without captures");
    for (const Entry& entry : entries_)
      if (entry.code == Code) throw std::logic_error("a message code has two handlers");
    entries_.push_back({Code, &Call<Code, Function>, reinterpret_cast<ErasedFunction>(function)});
    return *this;
  }

  // The handler of every code the table does not hold.
  MessageTable& Otherwise(int32_t (*handler)(ToolParams& params)) {
    otherwise_ = handler;
    return *this;
  }

  int32_t Dispatch(ToolParams& params) const {
    for (const Entry& entry : entries_)
      if (entry.code == params.messageCode) return entry.call(entry.function, params);
    if (otherwise_ == nullptr) return 0;
    return Guard([&] { return otherwise_(params); });
  }

 private:
  using ErasedFunction = void (*)();
  struct Entry {
    uint32_t code;
    int32_t (*call)(ErasedFunction function, ToolParams& params);
    ErasedFunction function;
  };

  template <typename Function, typename... Args>
  static int32_t Answer(Function function, Args&&... args) {
    using Result = std::invoke_result_t<Function, Args...>;
    if constexpr (std::is_void_v<Result>) {
      function(std::forward<Args>(args)...);
      return 0;
    } else {
      return int32_t(function(std::forward<Args>(args)...));
    }
  }

  template <uint32_t Code, typename Function>
  static int32_t Call(ErasedFunction erased, ToolParams& params) {
    const auto function = reinterpret_cast<Function>(erased);
    if constexpr (std::is_invocable_v<Function>) {
      return Guard([&] { return Answer(function); });
    } else if constexpr (std::is_invocable_v<Function, ToolParams&>) {
      return Guard([&] { return Answer(function, params); });
    } else if constexpr (ValueMessage<Code>) {
      using Value = typename MessageRecord<Code>::value;
      static_assert(std::is_invocable_v<Function, Value>, "the handler does not take the code's value");
      const auto value = Value(reinterpret_cast<intptr_t>(params.messageData));
      return Guard([&] { return Answer(function, value); });
    } else {
      static_assert(TypedMessage<Code>, "the code names no record: give it a MessageRecord beside it in sdk/");
      using Record = MessageRecordOf<Code>;
      auto* record = static_cast<Record*>(params.messageData);
      if (record == nullptr) return kResultRefused;
      if constexpr (std::is_invocable_v<Function, Record&>) {
        return Guard([&] { return Answer(function, *record); });
      } else {
        static_assert(std::is_invocable_v<Function, uint32_t, Record&>, "the handler does not take the code's record");
        return Guard([&] { return Answer(function, params.messageCode, *record); });
      }
    }
  }

  std::vector<Entry> entries_;
  int32_t (*otherwise_)(ToolParams& params) = nullptr;
};

}  // namespace lm
