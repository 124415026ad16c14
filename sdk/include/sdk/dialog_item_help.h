// TM_DIALOG_ITEM_HELP: the user asks what a dialog item does (the pointer
// rests on it). The dialog procedure may hand back the item's help text,
// which the host shows beside the item and then frees.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/message_record.h"

namespace lm {

inline constexpr uint32_t TM_DIALOG_ITEM_HELP = 0x0A000005;

struct DialogItemHelpRecord {
  uint32_t word0;  // +0
  uint32_t word4;  // +4
  int32_t item;    // +8: the item, in the low 16 bits
  // Out: a block of AllocMemBlock holding the text and its terminator, the
  // text's bytes with the terminator, and the width of the help window (-1
  // for the host's own).
  MemBlock text;  // +12
  int16_t size;   // +16
  int16_t width;  // +18
  uint8_t reserved[6];
  uint8_t given;  // +26: out, 1 when a text was handed back
};
template <>
struct MessageRecord<TM_DIALOG_ITEM_HELP> {
  using type = DialogItemHelpRecord;
};
template <>
struct MessageDoor<TM_DIALOG_ITEM_HELP> : EventDoor {};

}  // namespace lm
