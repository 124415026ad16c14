// The coder's hot loops (the block's transform and quantiser, the colour
// conversion) are built twice: for the base instructions of the processor
// family and with AVX2. AVX2 brings no fused multiply-add, so every operation
// rounds as in the base build and both builds write the same bytes; the AVX2
// one runs where the processor has it.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define LM_JPEG_AVX2 [[gnu::target("avx2")]]
#else
#define LM_JPEG_AVX2
#endif

namespace lm::rasterport::jpeg {

bool UseAvx2();
// Base instructions only, even where AVX2 is there (true), or the choice by
// the processor again (false): for comparing the two builds.
void ForceBaseInstructions(bool force);

}  // namespace lm::rasterport::jpeg
