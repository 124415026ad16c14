// A stroke effect dragged out of its owner's palette (StartPaletteDrag with
// kind kDragStrokeEffect): let go over the document, the host gives the
// object under the pointer (or, over empty page, the selection) that stroke.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

inline constexpr uint32_t kDragStrokeEffect = 0x6000100;

// The drag's data. `record` is the owner's block, whose size is the
// record's; the host copies it and leaves the block to the owner.
struct StrokeEffectDragRecord {
  uint32_t owner;  // the stroke type: the owner's tool code
  uint32_t reserved[3];
  MemBlock record;
};

}  // namespace lm
