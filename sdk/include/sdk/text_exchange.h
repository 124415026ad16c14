// Messages by which the speller and find modules read and replace the text of
// plug-in text objects and of the text the active tool edits, and the
// speller's and find module's other cross-module codes.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/ui_types.h"  // TM_HOOK_FINISH

namespace lm {

// To the owner tool of a plug-in text object (SendToolMessage).
inline constexpr uint32_t TM_EXCHANGE_OBJECT_TEXT = 0x03000012;
// Through the host to the active tool (SendHostMessage), object -1.
inline constexpr uint32_t TM_EXCHANGE_EDITED_TEXT = 0x03000058;
// To the speller only, through SendToolMessage: {32-bit point}.
inline constexpr uint32_t TM_SUGGEST_AT_POINT = 0x0300003C;
// To the page tool when another page became current.
inline constexpr uint32_t TM_CURRENT_PAGE_CHANGED = 0x0B00002B;
inline constexpr uint32_t TM_TOOL_EDIT_QUERY = 0x030000D3;
template <>
struct MessageDoor<TM_TOOL_EDIT_QUERY> : EventDoor {};

// The answer's status when a tool handled the request.
inline constexpr int16_t kTextExchangeHandled = 2967;

// In memory, native pointer width. A request for the text sends `object`
// and zeros; a replacement sends the record as answered with newText and
// newLength filled and status 0. The requester frees the answered text.
struct TextExchangeRecord {
  int32_t object;    // the plug-in object, -1 for the text the active tool edits
  MemBlock text;     // answer: the text (a host memory block)
  int32_t length;    // 0 in a request; the answered length
  MemBlock newText;  // replacement: the whole new text
  int32_t newLength;
  int16_t status;  // 0 in requests; kTextExchangeHandled in a handled answer
};
template <>
struct MessageRecord<TM_EXCHANGE_OBJECT_TEXT> {
  using type = TextExchangeRecord;
};
template <>
struct MessageRecord<TM_EXCHANGE_EDITED_TEXT> {
  using type = TextExchangeRecord;
};

}  // namespace lm
