// The 'chck' probe: the import checker, as a tool that logs what imports
// tell it and stops an import when asked to.
#pragma once

#include <cstdint>

namespace checkprobe {

// {out CheckLog}: what arrived so far; the log starts again.
inline constexpr uint32_t kTakeLog = 0x7D100001;
// {uint32_t}: the answer TM_CHECK_IMPORT leaves in its slot.
inline constexpr uint32_t kSetStop = 0x7D100002;

struct CheckLog {
  int32_t checks;
  int32_t reports;
  int32_t codeCount;
  uint32_t codes[16];
};

}  // namespace checkprobe
