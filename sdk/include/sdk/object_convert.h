// Turning a plug-in object into an ordinary one of the host's: the host asks
// the owner whether the object can be converted (TM_OBJECT_CAN_CONVERT), then
// has it converted (TM_OBJECT_CONVERT); the owner puts 1 in `result` when it
// can, or did, and places the new object itself.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

struct ObjectConvertRecord {
  ObjectRef object;  // +0
  int32_t result;    // +4
};
static_assert(sizeof(ObjectConvertRecord) == 8);

inline constexpr uint32_t TM_OBJECT_CONVERT = 0x1D000016;
inline constexpr uint32_t TM_OBJECT_CAN_CONVERT = 0x1D000017;

template <>
struct MessageRecord<TM_OBJECT_CONVERT> {
  using type = ObjectConvertRecord;
};
template <>
struct MessageRecord<TM_OBJECT_CAN_CONVERT> {
  using type = ObjectConvertRecord;
};

}  // namespace lm
