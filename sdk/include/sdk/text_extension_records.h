// Messages of the text extensions' record table that the host sends to its
// owner ('pceg').
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

namespace lm {

// 0x1D00001B: byte-swap one record of the extension table in place (the
// data is the record's address).
inline constexpr uint32_t TM_SWAP_TEXT_RECORD = 0x1D00001B;
struct TextExtensionRecordRef {
  void* record;
};
template <>
struct MessageRecord<TM_SWAP_TEXT_RECORD> {
  using type = TextExtensionRecordRef;
};

}  // namespace lm
