// A source image blended over a destination through a per-pixel coverage,
// in a paint mode, with the host's own blend of that mode: the cloned
// pixels of the Rubber Stamp meet the image exactly as a painted colour
// does.
#pragma once

#include <cstdint>

namespace lm::brushwork {

// Where the Dissolve's noise is read: the seed, the area's place in the
// image and the image's noise word.
struct DissolvePlace {
  uint32_t seed = 0;
  int32_t left = 0, top = 0;
  uint32_t imageWord = 0;
};

// destination = mix(base, blend(base, source), coverage) for the modes
// Normal to Difference; the threshold mode takes the source where the
// coverage is 128 or more. Answers false, writing nothing, for the modes
// with no blend of their own (Hue to Luminosity).
bool BlendSourceMasked(int16_t mode, int32_t rows, int32_t columns, const uint8_t* base, int32_t baseRowBytes,
                       const uint8_t* coverage, int32_t coverageRowBytes, const uint8_t* source, int32_t sourceRowBytes,
                       uint8_t* destination, int32_t destinationRowBytes, const DissolvePlace& dissolve);

// destination = mul(a, b), the product of two planes (a x b / 255 rounded).
void MultiplyPlanes(int32_t rows, int32_t columns, const uint8_t* a, int32_t aRowBytes, const uint8_t* b,
                    int32_t bRowBytes, uint8_t* destination, int32_t destinationRowBytes);

}  // namespace lm::brushwork
