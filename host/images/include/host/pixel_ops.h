// The kernels of PixelOpsService (sdk/services/pixel_ops_service.h says what
// each computes), reachable by name for the host's tests and benchmarks.
#pragma once

#include <cstdint>

#include "sdk/services/pixel_ops_service.h"

namespace lm::host {

// Fills every member.
void FillPixelOpsService(PixelOpsService& service);

namespace pixelops {

// Blend modes of the Opacity and Masked families, in the service's order.
enum class Blend { kNormal, kMultiply, kScreen, kOverlay, kSoftLight, kHardLight, kDarken, kLighten, kDifference };

// blend(a, b) of one pair of bytes.
uint8_t BlendByte(Blend mode, uint8_t a, uint8_t b);
// mix(p, n, w).
uint8_t MixByte(uint8_t p, uint8_t n, uint8_t w);
// The Dissolve noise of image position (x, y): 0..254.
uint8_t DissolveNoise(uint32_t seed, uint32_t imageWord, int32_t x, int32_t y);

PixelBlendOpacity OpacityKernel(Blend mode);
PixelBlendMasked MaskedKernel(Blend mode);

void Blur(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
          int32_t destinationRowBytes);
void BlurMore(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
              int32_t destinationRowBytes);
void Sharpen(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
             int32_t destinationRowBytes);
void SharpenMore(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
                 int32_t destinationRowBytes);
void SharpenEdges(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination, int32_t sourceRowBytes,
                  int32_t destinationRowBytes);

// A Gaussian blur of standard deviation `radius` pixels of one channel, in
// place, by three separable integer box passes each way (pixel_ops_blur.cpp).
void GaussianBlur(uint8_t* pixels, int32_t rows, int32_t columns, int32_t rowBytes, int32_t radius);

// The members of one source file each.
void FillBasicMembers(PixelOpsService& service);
void FillBlendMembers(PixelOpsService& service);
void FillNeighbourhoodMembers(PixelOpsService& service);
void FillGaussianMembers(PixelOpsService& service);

}  // namespace pixelops
}  // namespace lm::host
