// The column pass of the separable convolution: every output row the
// shifted, saturated kernel-weighted sum of `tapCount` consecutive input
// rows, in 16-bit multiplies summed in pairs where the processor has them.
#pragma once

#include <cstdint>

namespace lm::ipl {

struct ByteRows {
  uint8_t* data;
  intptr_t step;  // bytes from one row to the next
};

// out row y, sample x = clamp((sum over k of taps[k] x in[y + k][x]) >> shift,
// 0, 255) for y < rows and x < width. Input rows are read in blocks of 16
// samples, so their step must leave room for `width` rounded up to 16; the
// output is written only within `width`. False, with nothing written, when
// the processor or the kernel is not one this pass serves (taps beyond 16
// bits, or sums that could leave 32 bits): the caller sums in the plain
// order, to the same values.
bool ColumnPass(ByteRows in, ByteRows out, int32_t rows, int32_t width, const int32_t* taps, int32_t tapCount,
                int32_t shift);

// Whether ColumnPass serves the kernel on this processor.
bool ColumnPassServes(const int32_t* taps, int32_t tapCount);

}  // namespace lm::ipl
