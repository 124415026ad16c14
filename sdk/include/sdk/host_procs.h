// HostProcs: the host's table of plain operations, one named function pointer
// per operation. The members are listed by theme in sdk/procs/*.def:
//
//   LM_PROC(name, offset, result, (arguments))
//   LM_PROC_ALIAS(name, alias, offset, result, (arguments))
//
// `offset` is the operation's byte offset in the host's original 32-bit table
// where it is known (0 where it is not); it is kept so that one test can show
// that no two names claim one slot. An alias names the same slot twice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_globals.h"
#include "sdk/host_types.h"
#include "sdk/procs/alerts_types.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/procs/broker_types.h"
#include "sdk/procs/byte_order_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/fonts_types.h"
#include "sdk/procs/images_types.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/macros_types.h"
#include "sdk/procs/maths_types.h"
#include "sdk/procs/memory_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/paths_types.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/strings_types.h"
#include "sdk/procs/text_types.h"
#include "sdk/procs/tools_types.h"
#include "sdk/procs/transitions_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/procs/undo_types.h"
#include "sdk/records.h"
#include "sdk/tool_params.h"
#include "sdk/tool_string.h"

namespace lm {

struct HostProcs {
#define LM_PROC(name, offset, result, args) result(*name) args;
#define LM_PROC_ALIAS(name, alias, offset, result, args) \
  union {                                                \
    result(*name) args;                                  \
    result(*alias) args;                                 \
  };
#include "sdk/procs/all.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
};

struct HostProcSlot {
  const char* name;
  uint32_t offset32;  // 0 when the original offset is not known
  size_t member;      // offset of the member in HostProcs
};

inline constexpr HostProcSlot kHostProcSlots[] = {
#define LM_PROC(name, offset, result, args) {#name, offset, offsetof(HostProcs, name)},
#define LM_PROC_ALIAS(name, alias, offset, result, args) \
  {#name, offset, offsetof(HostProcs, name)}, {#alias, offset, offsetof(HostProcs, alias)},
#include "sdk/procs/all.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
};

}  // namespace lm
