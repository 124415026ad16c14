// The private data of a linked macro instance (an object of kind 52 owned by
// 'MACO'), as the host keeps it with the object.
#pragma once

#include <cstdint>

#include "sdk/procs/macros_types.h"

namespace lm::macros {

struct MacroObjectData {
  uint32_t version;  // 2
  FixedRect frame;   // the frame it got when placed at a point
  uint8_t reserved20[16];
  uint32_t drawOption;
  uint8_t reserved40[32];
  MacroEntry macro;  // +72: the macro it shows
  uint32_t reserved88;
};
static_assert(sizeof(MacroObjectData) == 92);

// The object field that holds a plug-in object's owner code.
inline constexpr uint32_t kOwnerField = 32;
// The version word of a new instance's data.
inline constexpr uint32_t kInstanceVersion = 2;

// Versions of an instance's stream: below the first, the stream is the
// entry and the picture; from it, the record, the picture's size and the
// picture; the second (the current form) has a draw option word before the
// record.
inline constexpr uint32_t kRecordStreamVersion = 0x1E12D6;
inline constexpr uint32_t kStreamVersion = 0x1E6034;

// An instance still being placed has this kind instead of 52.
inline constexpr int32_t kPlacingInstanceKind = 100;
// Flag bit of an instance that is not to be counted as one.
inline constexpr uint32_t kInstanceSkipFlag = 0x20;

}  // namespace lm::macros
