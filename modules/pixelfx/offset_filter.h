// Offset's parameter record.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

enum OffsetFill : uint8_t { kOffsetBackground = 0, kOffsetRepeatEdges = 1, kOffsetWrapAround = 2 };

struct OffsetSettings {
  uint8_t preview;
  uint8_t undefinedAreas;  // OffsetFill
  uint8_t alignment[2];
  int32_t horizontal;  // pixels right (negative: left)
  int32_t vertical;    // pixels down (negative: up)
  uint8_t showDialog;
  uint8_t alignment2[3];
};
static_assert(sizeof(OffsetSettings) == 16);

}  // namespace lm::pixelfx
