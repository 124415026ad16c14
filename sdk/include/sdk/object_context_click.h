// The right click on a plug-in object: the host hands it to the object's
// owner, which may take it (a misspelled word's suggestions).
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t TM_OBJECT_CONTEXT_CLICK = 0x1D000022;

struct ObjectContextClick {
  int16_t taken;   // +0: out 1 when the owner took the click
  Point16 window;  // +2: the click in window points
  int16_t reserved6;
  ObjectRef object;  // +8
};
static_assert(sizeof(ObjectContextClick) == 12);

}  // namespace lm
