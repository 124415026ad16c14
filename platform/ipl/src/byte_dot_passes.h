// The separable convolution's two passes in byte dot products, for kernels
// whose taps all fit a signed byte (a Gaussian of a deviation from about 6.4
// pixels up, at 11 fractional bits): four samples times four taps summed into
// 32 bits by one instruction. The row pass reads each padded row in place of
// a transposed copy. Integer sums do not depend on their order, so every
// value is the plain passes' to the bit.
#pragma once

#include <cstdint>

namespace lm::ipl {

struct BytePassKernel {
  const int32_t* taps;
  int32_t tapCount;
  int32_t shift;
};

// Whether the passes serve both kernels on this processor.
bool BytePassesServe(BytePassKernel across, BytePassKernel down);

// The source's pixels for the passes: `height` + the column kernel's reach
// rows from `firstRow`, `width` + the row kernel's reach samples from
// `firstColumn`, both clamped to the image (its edges repeated).
struct ByteSource {
  const uint8_t* data;
  intptr_t step;
  int32_t width, height;
  int32_t firstRow, firstColumn;
};

// out row y, sample x for y < height and x < width: the row pass over the
// source's rows, each result shifted and saturated to 0..255, then the column
// pass over those. Only within `width` of each output row is written. False,
// with nothing written, when BytePassesServe is false.
bool BytePasses(const ByteSource& source, uint8_t* out, intptr_t outStep, int32_t width, int32_t height,
                BytePassKernel across, BytePassKernel down);

}  // namespace lm::ipl
