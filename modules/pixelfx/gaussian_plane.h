// What Unsharp Mask and High Pass share: the host's prepared Gaussian, the
// blur buffer sized to each work rectangle, and the plane step that blurs
// the rows of the grown input into the buffer and its columns into the
// output, then hands each column band to the filter's combination.
#pragma once

#include <cstdint>

#include "filter_protocol.h"
#include "work_buffer.h"

namespace lm::pixelfx {

// The kernel's part of the two filters' settings blocks.
struct GaussianKernel {
  int16_t radius;  // tenths of a pixel
  uint8_t unused[2];
  int32_t weightCount;
  uint8_t state[1040];  // the host's prepared kernel
  double weights[1024];
};
static_assert(sizeof(GaussianKernel) == 9240);

// The weights of the radius and the host's kernel prepared again; the
// host's status.
int16_t PrepareGaussianKernel(GaussianKernel& kernel);
void ReleaseGaussianKernel(GaussianKernel& kernel);
// A fresh state holds no kernel.
void ForgetGaussianKernel(GaussianKernel& kernel);

// Its blur buffer holds one byte a pixel: the width of the output by the
// height of the grown input.
inline constexpr uint32_t kBlurBufferBytes = 163840;

// The combination over one band of the output, which holds the blur; the
// band's input pixels are the unblurred ones.
using BlurCombination = void (*)(FilterRecord& record, const Rect16& band, const void* data);

// One PassContinue: one plane of the work rectangle blurred and combined;
// -108 when the buffer cannot grow to the rectangle.
int16_t GaussianPlaneStep(FilterRecord& record, GaussianKernel& kernel, WorkBuffer& buffer, BlurCombination combine,
                          const void* data, Progress& progress);

}  // namespace lm::pixelfx
