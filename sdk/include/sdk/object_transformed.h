// TM_OBJECT_TRANSFORMED: the host's transform commands tell the owner of a
// selected plug-in object that the object took the transformation, so that
// what the owner keeps in step with it can follow. The record is the object.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t TM_OBJECT_TRANSFORMED = 0x0B000060;

template <>
struct MessageRecord<TM_OBJECT_TRANSFORMED> {
  using type = ObjectRef;
};

}  // namespace lm
