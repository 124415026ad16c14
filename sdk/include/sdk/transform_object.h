// TM_TRANSFORM_OBJECT: a plug-in object is asked to take a transformation
// into its own geometry (its owner answers 1 when it did, 0 when it keeps
// none of it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/matrix.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t TM_TRANSFORM_OBJECT = 0x0B000003;

struct TransformObjectRecord {
  ObjectRef object;  // +0
  int32_t reserved;  // +4
  Matrix matrix;     // +8: maps the stored geometry to where it is to be
};
static_assert(sizeof(TransformObjectRecord) == 80 && offsetof(TransformObjectRecord, matrix) == 8);

template <>
struct MessageRecord<TM_TRANSFORM_OBJECT> {
  using type = TransformObjectRecord;
};

}  // namespace lm
