// The notice an owner tool gets when one of its plug-in objects is disposed
// of for good, while the object can still be read: the record is the
// object's reference. Owners free what the object alone holds (objects
// linked to it, data kept elsewhere); the answer is not read.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t TM_OBJECT_DISPOSING = 0x1D000031;
template <>
struct MessageRecord<TM_OBJECT_DISPOSING> {
  using type = ObjectRef;
};

}  // namespace lm
