// Types used by the keyed blocks operations of HostProcs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

// A preference or document block. Blocks are reached through 32-bit ids that
// the host resolves, so a module can keep one in a 4-byte field of its records
// and a stale id (after DeletePrefBlock) fails cleanly. 0 means "no block";
// ids are always positive.
using PrefBlock = int32_t;
using DocBlock = int32_t;

// FindPrefBlock's size argument that accepts a block of any size.
inline constexpr int32_t kAnyPrefBlockSize = -9876;

// A shared slot's reference: a 32-bit id, 0 when there is none. The slot holds
// one value (and, when declared with data, one data block) per document.
using SharedSlot = int32_t;

// A window as modules hand it to the host.
using WindowRef = void*;

// The host's saved placement of a palette or dialog window. Callers preset
// `version` to 1 and the rest to 0 before GetWindowState, which leaves the
// record as it is when nothing was saved under the key.
struct WindowState {
  uint16_t version;  // 1
  uint16_t reserved0;
  int32_t reserved1;
  int32_t reserved2;
  int32_t left;
  int32_t top;
  uint8_t open;      // the window was open when the state was saved
  uint8_t activate;  // the window should be activated when shown again
  int16_t width;
  int16_t height;
  uint16_t reserved3;
  int32_t userWord;  // the caller's word of SaveWindowStateWithData
  int32_t userExtra[4];
};
static_assert(sizeof(WindowState) == 48);
static_assert(offsetof(WindowState, left) == 12 && offsetof(WindowState, top) == 16);
static_assert(offsetof(WindowState, open) == 20 && offsetof(WindowState, activate) == 21);
static_assert(offsetof(WindowState, width) == 22 && offsetof(WindowState, height) == 24);
static_assert(offsetof(WindowState, userWord) == 28);

}  // namespace lm
