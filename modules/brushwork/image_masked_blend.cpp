#include "image_masked_blend.h"

#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"
#include "stroke_renderer.h"

namespace lm::brushwork {

bool BlendSourceMasked(int16_t mode, int32_t rows, int32_t columns, const uint8_t* base, int32_t baseRowBytes,
                       const uint8_t* coverage, int32_t coverageRowBytes, const uint8_t* source, int32_t sourceRowBytes,
                       uint8_t* destination, int32_t destinationRowBytes, const DissolvePlace& dissolve) {
  const PixelOpsService& ops = *Services().pixelOps;
  const PixelBlendMasked blend = mode == kBlendNormalBlock ? ops.FillMasked : MaskedFor(ops, mode);
  if (mode != kBlendDissolve && blend == nullptr) return false;
  // The host blends one colour over an area; here every pixel brings its
  // own, so each pixel is its own area.
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* b = base + intptr_t(r) * baseRowBytes;
    const uint8_t* m = coverage + intptr_t(r) * coverageRowBytes;
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if (mode == kBlendDissolve) {
        ops.DissolveMasked(1, 1, b + c, 1, m + c, 1, d + c, 1, s[c], dissolve.seed, dissolve.left + c, dissolve.top + r,
                           dissolve.imageWord);
      } else {
        blend(1, 1, b + c, 1, m + c, 1, d + c, 1, s[c]);
      }
    }
  }
  return true;
}

void MultiplyPlanes(int32_t rows, int32_t columns, const uint8_t* a, int32_t aRowBytes, const uint8_t* b,
                    int32_t bRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  // Multiply at full opacity is the product itself.
  const PixelBlendOpacity multiply = Services().pixelOps->MultiplyOpacity;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c)
      multiply(1, 1, a + intptr_t(r) * aRowBytes + c, 1, destination + intptr_t(r) * destinationRowBytes + c, 1, 255,
               b[intptr_t(r) * bRowBytes + c]);
  }
}

}  // namespace lm::brushwork
