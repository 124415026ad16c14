// Types used by the byte order operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

// One entry of a record's swap template: `count` fields of `type`.
struct SwapTemplateEntry {
  int16_t type;
  int16_t count;
  int16_t extra;  // the host template of a nested record (type 5)
};
static_assert(sizeof(SwapTemplateEntry) == 6);

// Field types of a swap template.
enum SwapFieldType : int16_t {
  kSwapByte = 0,         // one byte, kept
  kSwapLong = 2,         // 32-bit word
  kSwapDouble = 4,       // 8-byte real
  kSwapNested = 5,       // a record by the host template `extra`
  kSwapFixed = 7,        // 16.16 word
  kSwapByteAlt = 8,      // one byte, kept
  kSwapShort = 9,        // 16-bit word
  kSwapEnumerated = 11,  // 32-bit enumerated value
  kSwapBytes = 12,       // one byte, kept
  kSwapEnd = 126,        // ends a template
  kSwapEndAlt = 127,     // ends a template as well
};

// Byte-order codes: the first byte of a stream that states its order.
inline constexpr uint8_t kByteOrderLittle = 1;
inline constexpr uint8_t kByteOrderBig = 2;

// Host templates known to GetHostSwapTemplate.
inline constexpr int32_t kHostTemplatePathEntry = 26;  // path header or one point
inline constexpr int32_t kHostTemplateColor = 44;      // ColorRecord

// Results of SwapRecordByTemplate.
inline constexpr int32_t kSwapOk = 0;
inline constexpr int32_t kSwapRecordTooShort = -1;  // fields that fit were swapped
inline constexpr int32_t kSwapBadTemplate = -2;     // unknown type or host template

}  // namespace lm
