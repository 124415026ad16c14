// Types used by the strings operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm {

// The longest length-prefixed text, and the buffer that holds it.
inline constexpr int kMaxLengthPrefixed = 255;
inline constexpr int kLengthPrefixedBufferSize = kMaxLengthPrefixed + 1;

// Unit codes of FormatMeasure. Any other code writes the bare number.
enum MeasureUnit : int16_t {
  kMeasureNone = 0,
  kMeasureInches = 1,
  kMeasureCentimeters = 5,
  kMeasurePoints = 8,
  kMeasurePicas = 10,
};

}  // namespace lm
