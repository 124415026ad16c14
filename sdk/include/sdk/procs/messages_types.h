// Types used by the messages operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

// A procedure the host calls later: listeners, deferred tasks and plain undo
// records. It gets its own record, a word no caller reads, the message code
// and the message data, and answers nonzero when it handled the message.
using HostProc = int32_t (*)(ProcRecord* record, int32_t word, uint32_t code, void* data);

// A host-kept wrapper of one HostProc (NewProcHandle).
struct HostProcHandle;
using ProcHandle = HostProcHandle*;

// What a window listener's window receives: wParam = message code, lParam =
// message data.
inline constexpr uint32_t HWM_NOTIFICATION = 0x048E;

}  // namespace lm
