// The record a message code carries, named beside the code:
//
//   inline constexpr uint32_t TM_FILE_EXPORT = 0x29000003;
//   template <> struct MessageRecord<TM_FILE_EXPORT> { using type = FileRecord; };
//
// The host sends it (Tools::Send<TM_FILE_EXPORT>(tool, record)) and the
// module's handler table casts to it, so both sides name one type for one
// code. A message whose data is a plain value, not a record, names the value's
// type instead (`using value = ObjectRef;`). A code without a specialisation
// is untyped: its meaning depends on the receiver.
//
// How the door refuses a message is named beside the code too, in
// MessageDoor: the answer a refused message gets, and whether the message's
// second word carries the byte count of its record (a record shorter than its
// type is then refused like a missing one).
#pragma once

#include <cstdint>

namespace lm {

template <uint32_t Code>
struct MessageRecord {};

// Whether `Code` names the record it carries.
template <uint32_t Code>
concept TypedMessage = requires {
  typename MessageRecord<Code>::type;
};

template <uint32_t Code>
requires TypedMessage<Code>
using MessageRecordOf = typename MessageRecord<Code>::type;

// Whether `Code` carries a plain value of a named type in its data word.
template <uint32_t Code>
concept ValueMessage = requires {
  typename MessageRecord<Code>::value;
};

template <uint32_t Code>
struct MessageDoor {
  static constexpr int32_t refused = -1;  // kResultRefused
  static constexpr bool sizeInData2 = false;
};

// The door of an event a receiver may leave alone: refused, it is not handled (0).
struct EventDoor {
  static constexpr int32_t refused = 0;
  static constexpr bool sizeInData2 = false;
};

}  // namespace lm
