// The unit style the calipers tool keeps for each of its four dimension
// formats. It lives in the tool's data block (FindToolByCode with
// kDimensionOwner, then GetToolDataBlock) right after the 372 bytes the
// calipers module keeps for itself, so that other modules may set it without
// knowing the rest of the block. Document Setup writes 3 or 6 there when it
// gives sheets a drawing scale.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr uint32_t kDimUnitStylesOffset = 372;

struct DimUnitStyles {
  uint16_t byFamily[4];  // linear, radial, angular, area and perimeter
};
static_assert(sizeof(DimUnitStyles) == 8);

}  // namespace lm
