// Records of the ink palette's notifications.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm {

// The data of TM_NOTIFY_INK_PICKED: the ink picked from a drawing, or 0
// and the colour picked.
struct InkPickedRecord {
  uint32_t word0;
  InkRef ink;
  ColorRecord color;
};
static_assert(offsetof(InkPickedRecord, ink) == 4);
static_assert(offsetof(InkPickedRecord, color) == 8);
template <>
struct MessageRecord<TM_NOTIFY_INK_PICKED> {
  using type = InkPickedRecord;
};
template <>
struct MessageDoor<TM_NOTIFY_INK_PICKED> : EventDoor {};

}  // namespace lm
