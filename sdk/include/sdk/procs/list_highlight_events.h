// Events of a grid's cells under the pointer: a cell highlighted, the
// highlight taken off again, and a cell chosen without a selection change
// being told (each with a ListRowRecord). The stand-in host's lists choose
// a row on the press itself; they highlight the cell the pointer is brought
// over before a press (taking the highlight off the cell it left) and send
// no choice without a selection change.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm {

inline constexpr uint32_t TM_DIALOG_LIST_HILITE_ROW = 0x0A000018;
template <>
struct MessageRecord<TM_DIALOG_LIST_HILITE_ROW> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_HILITE_ROW> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_UNHILITE_ROW = 0x0A00001A;
template <>
struct MessageRecord<TM_DIALOG_LIST_UNHILITE_ROW> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_UNHILITE_ROW> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_ROW_CHOSEN = 0x0A00001B;
template <>
struct MessageRecord<TM_DIALOG_LIST_ROW_CHOSEN> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_ROW_CHOSEN> : EventDoor {};

}  // namespace lm
