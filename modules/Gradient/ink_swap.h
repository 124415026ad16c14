// Byte swapping of gradient ink data read from a file of the other byte
// order, current and older layout alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::gradient {

// Swaps `size` bytes of ink data in place: 0, or -1 (nothing changed) when
// the data is shorter than its layout and stop count say.
int32_t SwapGradientInkData(void* data, size_t size);

}  // namespace lm::gradient
