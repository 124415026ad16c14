// The 'DROP' probe: a tool that hands out a palette tool as its event
// target and logs what it is given.
#pragma once

#include <cstdint>

namespace dropprobe {

// {out DropLog}: the events so far; the log starts again.
inline constexpr uint32_t kTakeLog = 0x7D000001;
// {int32_t}: the answer the target gives every event.
inline constexpr uint32_t kSetAnswer = 0x7D000002;

struct DropEvent {
  uint32_t code;
  int32_t x, y;  // 16.16
  uint16_t modifiers;
};

struct DropLog {
  int32_t count;
  DropEvent events[8];
};

}  // namespace dropprobe
