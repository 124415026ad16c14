// The 'OWNR' probe: another module that owns custom properties. It answers
// the queries of TM_PROPERTY_CHANGED with the answer a test sets, and logs
// the notifications it receives, which a test takes.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace ownerprobe {

inline constexpr uint32_t kOwnerProbeCode = lm::FourCC("OWNR");
// Private messages of the probe, sent by the tests.
inline constexpr uint32_t kSetAllowed = 0x7F000001;  // data: const uint32_t*
inline constexpr uint32_t kTakeLog = 0x7F000002;     // data: OwnerLog*

struct OwnerNotice {
  int32_t object;
  uint32_t id;
  uint32_t field;
};

struct OwnerLog {
  uint32_t queries;
  uint32_t count;
  OwnerNotice notices[8];
};

}  // namespace ownerprobe
