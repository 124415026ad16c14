// A module's dispatcher as a table from message code to handler:
//
//   const MessageTable kTable = MessageTable{}.On<TM_INIT>(&Init).On<TM_FILE_EXPORT>(&HandleExport);
//   int32_t ToolDispatch() { return kTable.Dispatch(*CurrentToolParams); }
//
// A handler takes one of:
//   ()                      the message's data is not read;
//   (Record&)               the record MessageRecord<Code> names (const too);
//   (uint32_t code, Record&) one handler for several codes of one record;
//   (uint32_t code)         one handler for several codes that reads no
//                           record (so needs none);
//   (Record&, uintptr_t)    the record and the message's second word;
//   (Record*)               an optional record: null when the message has
//                           none (or, where its size is given, too short),
//                           so the handler runs either way;
//   (Value)                 the plain value a value message carries;
//   (ToolParams&)           the untyped form, for codes whose data is a plain
//                           value or whose meaning depends on the receiver.
// and answers an integer, a bool, or nothing (answered 0). A code whose record
// depends on the receiver (a tool event, a module's own data) names it in the
// table: On<TM_TOOL_MOUSE_DOWN, PaintToolPointEvent>(&MouseDown).
//
// The one cast from the message's data to its record is here. A message that
// arrives without its record, or whose second word gives a byte count below
// its record's size (MessageDoor<Code>::sizeInData2), is refused before any
// handler runs with the code's refusal (MessageDoor<Code>::refused); every
// handler runs behind Guard, so an exception becomes the failure answer. A
// code the table does not hold goes to the Otherwise handler, or is answered
// 0. Procedures that receive (code, data) rather than the message block, such
// as palette tools' event procedures, dispatch the same way.
//
// A table of events that concern one of several objects (a palette tool and
// its state) passes that context first to every handler that takes more than
// nothing:
//
//   const ContextMessageTable<Tool&> kEvents =
//       ContextMessageTable<Tool&>{}.On<TM_TOOL_SELECTED>([](Tool& tool) { ... });
//   kEvents.Dispatch(code, data, 0, tool);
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

template <typename... Context>
class ContextMessageTable {
 public:
  // `Record` names the record of a code whose record depends on the receiver.
  template <uint32_t Code, typename Record = void, typename Handler>
  ContextMessageTable& On(Handler handler) {
    auto function = +handler;  // a function, or a lambda that captures nothing
    using Function = decltype(function);
    static_assert(std::is_pointer_v<Function>, "a handler is a function or a lambda without captures");
    for (const Entry& entry : entries_)
      if (entry.code == Code) throw std::logic_error("a message code has two handlers");
    entries_.push_back({Code, &Call<Code, Record, Function>, reinterpret_cast<ErasedFunction>(function)});
    return *this;
  }

  // The handler of every code the table does not hold.
  ContextMessageTable& Otherwise(int32_t (*handler)(Context... context, ToolParams& params)) {
    otherwise_ = handler;
    return *this;
  }

  int32_t Dispatch(ToolParams& params, Context... context) const {
    for (const Entry& entry : entries_)
      if (entry.code == params.messageCode) return entry.call(entry.function, params, context...);
    if (otherwise_ == nullptr) return 0;
    return Guard([&] { return otherwise_(context..., params); });
  }

  // The same for a procedure that is given the code and its data alone; an
  // untyped handler sees a block holding those words.
  int32_t Dispatch(uint32_t code, void* data, uintptr_t data2, Context... context) const {
    ToolParams params{};
    params.messageCode = code;
    params.messageData = data;
    params.messageData2 = data2;
    return Dispatch(params, context...);
  }
  int32_t Dispatch(uint32_t code, void* data) const requires(sizeof...(Context) == 0) {
    return Dispatch(code, data, 0);
  }

 private:
  using ErasedFunction = void (*)();
  struct Entry {
    uint32_t code;
    int32_t (*call)(ErasedFunction function, ToolParams& params, Context... context);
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

  template <uint32_t Code, typename Given>
  struct RecordOf {
    using type = Given;
  };
  template <uint32_t Code>
  struct RecordOf<Code, void> {
    static_assert(TypedMessage<Code>,
                  "the code names no record: give it a MessageRecord beside it in sdk/, or name the "
                  "receiver's record in the table");
    using type = MessageRecordOf<Code>;
  };

  // The door: the record present and, where the message gives its size, whole.
  template <uint32_t Code, typename Record>
  static bool RecordAdmitted(const ToolParams& params) {
    if (params.messageData == nullptr) return false;
    if constexpr (MessageDoor<Code>::sizeInData2) return params.messageData2 >= sizeof(Record);
    return true;
  }

  // Whether the handler takes the code and reads no record. A handler of a
  // record such as `const char&` takes a code too, by conversion: the record
  // wins.
  template <uint32_t Code, typename Given, typename Function>
  static constexpr bool TakesCodeAlone() {
    if constexpr (!std::is_invocable_v<Function, Context..., uint32_t>) {
      return false;
    } else if constexpr (!std::is_void_v<Given>) {
      return !std::is_invocable_v<Function, Context..., Given&>;
    } else if constexpr (TypedMessage<Code>) {
      return !std::is_invocable_v<Function, Context..., MessageRecordOf<Code>&>;
    } else {
      return true;
    }
  }

  template <uint32_t Code, typename Given, typename Function>
  static int32_t Call(ErasedFunction erased, ToolParams& params, Context... context) {
    const auto function = reinterpret_cast<Function>(erased);
    if constexpr (std::is_invocable_v<Function, Context...>) {
      return Guard([&] { return Answer(function, context...); });
    } else if constexpr (std::is_invocable_v<Function>) {  // a handler that needs no context
      return Guard([&] { return Answer(function); });
    } else if constexpr (std::is_invocable_v<Function, Context..., ToolParams&>) {
      return Guard([&] { return Answer(function, context..., params); });
    } else if constexpr (std::is_void_v<Given> && ValueMessage<Code>) {
      using Value = typename MessageRecord<Code>::value;
      static_assert(std::is_invocable_v<Function, Context..., Value>, "the handler does not take the code's value");
      const auto value = Value(reinterpret_cast<intptr_t>(params.messageData));
      return Guard([&] { return Answer(function, context..., value); });
    } else if constexpr (TakesCodeAlone<Code, Given, Function>()) {
      return Guard([&] { return Answer(function, context..., params.messageCode); });
    } else {
      using Record = typename RecordOf<Code, Given>::type;
      Record* record = RecordAdmitted<Code, Record>(params) ? static_cast<Record*>(params.messageData) : nullptr;
      if constexpr (std::is_invocable_v<Function, Context..., Record*>) {  // an optional record
        return Guard([&] { return Answer(function, context..., record); });
      } else if (record == nullptr) {
        return MessageDoor<Code>::refused;
      } else if constexpr (std::is_invocable_v<Function, Context..., Record&>) {
        return Guard([&] { return Answer(function, context..., *record); });
      } else if constexpr (std::is_invocable_v<Function, Context..., Record&, uintptr_t>) {
        return Guard([&] { return Answer(function, context..., *record, params.messageData2); });
      } else {
        static_assert(std::is_invocable_v<Function, Context..., uint32_t, Record&>,
                      "the handler does not take the code's record");
        return Guard([&] { return Answer(function, context..., params.messageCode, *record); });
      }
    }
  }

  std::vector<Entry> entries_;
  int32_t (*otherwise_)(Context... context, ToolParams& params) = nullptr;
};

// The table of a module's door: handlers take the message alone.
using MessageTable = ContextMessageTable<>;

}  // namespace lm
