// TM_OBJECT_HANDLE_DRAG: the host's selection tool hands the drag of one of
// a plug-in object's corner handles (0 top left, 1 top right, 2 bottom
// right, 3 bottom left of its bounds) to the object's owner, which tracks
// the mouse itself, sets `*handled` when it took the drag and answers its
// error code (0 done). Also the typed records of TM_OBJECT_DRAW_HANDLES and
// TM_OBJECT_COPIED.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t TM_OBJECT_HANDLE_DRAG = 0x1D000021;
inline constexpr uint16_t kHandleDragCorner = 0x20;

struct ObjectHandleDragRequest {
  uint8_t* handled;  // out: 1 when the owner took the drag
  ObjectRef object;
  uint32_t word;
  int16_t handle;
  uint16_t flags;    // kHandleDragCorner for a corner handle
  int32_t reserved;  // 0
};

template <>
struct MessageRecord<TM_OBJECT_HANDLE_DRAG> {
  using type = ObjectHandleDragRequest;
};

// The records of two older owner messages that handlers take typed.
template <>
struct MessageRecord<TM_OBJECT_DRAW_HANDLES> {
  using type = ObjectHandlesRecord;
};
template <>
struct MessageRecord<TM_OBJECT_COPIED> {
  using type = ObjectCopiedRecord;
};

}  // namespace lm
