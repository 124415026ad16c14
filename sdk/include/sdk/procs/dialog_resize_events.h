// The event a palette is sent after the user resized it.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

namespace lm {

// A palette's frame took a new size: the items anchored to its edges have
// moved, its lists are about to draw again. The record is the new size.
inline constexpr uint32_t TM_DIALOG_RESIZED = 0x0A000069;
struct DialogResizedRecord {
  int16_t width;
  int16_t height;
};
template <>
struct MessageRecord<TM_DIALOG_RESIZED> {
  using type = DialogResizedRecord;
};
template <>
struct MessageDoor<TM_DIALOG_RESIZED> : EventDoor {};

}  // namespace lm
