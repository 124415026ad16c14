// Types of the host's macro store: the document's macro set (saved with the
// document) and the application's (kept in the settings folder). A macro is
// its record and its picture, the host's flattened form of the objects it
// was made from.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

// A macro's identity in either set: the UTC time it was made, as eight
// 16-bit values (year, month, day of week, day, hour, minute, second,
// milliseconds), compared as 16 raw bytes. A first 32-bit word of 0 is none.
struct MacroEntry {
  uint16_t year;
  uint16_t month;
  uint16_t dayOfWeek;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};
static_assert(sizeof(MacroEntry) == 16);

inline constexpr int32_t kMacroNameSize = 32;  // bytes, with the terminating zero

// The host's record of one macro (88 bytes).
struct MacroRecord {
  char name[kMacroNameSize];
  uint8_t anchorAtPoint;   // 1: a placed instance's frame starts at the point
  uint8_t unlinkOnCreate;  // 1: placing makes plain copies, not an instance
  uint8_t reserved[2];
  FixedRect sourceBounds;  // of the objects the macro was made from
  MacroEntry entry;
  uint32_t listed;  // nonzero: shown in its palette; 0: deleted, kept for undo
  FixedRect pictureFrame;
};
static_assert(sizeof(MacroRecord) == 88);

// Results of AppendMacroSet and its application twin.
inline constexpr int16_t kMacroSetCancelled = -9999;
inline constexpr int16_t kNotAMacroSet = -9998;

}  // namespace lm
