// The point kernels of PixelOpsService: invert, fill, threshold, matte and
// unmatte; and the filling of the service table.
#include "host/pixel_ops.h"

namespace lm::host {
namespace pixelops {
namespace {

void InvertPixels(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* p = pixels + intptr_t(r) * rowBytes;
    for (int32_t c = 0; c < columns; ++c) p[c] = uint8_t(255 - p[c]);
  }
}

void FillPixels(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, int32_t step, uint8_t value) {
  if (step < 1) step = 1;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* p = pixels + intptr_t(r) * rowBytes;
    for (int32_t c = 0; c < columns; ++c) p[intptr_t(c) * step] = value;
  }
}

void FillMasked(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* mask,
                int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes, uint8_t value) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = m[c] >= 128 ? value : s[c];
  }
}

void ThresholdPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                     int32_t destinationRowBytes, uint8_t level) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = s[c] >= level ? 255 : 0;
  }
}

void MattePlane(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* alpha,
                int32_t alphaRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* a = alpha + intptr_t(r) * alphaRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = uint8_t(255 - a[c] + a[c] * s[c] / 255);
  }
}

void UnmattePlane(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* alpha,
                  int32_t alphaRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* a = alpha + intptr_t(r) * alphaRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if (a[c] == 0) {
        d[c] = 0;
        continue;
      }
      // Below 255 - a the value cannot come from matting: it unmattes to 0.
      const int32_t v = (int32_t(s[c]) + a[c] - 255) * 255 / a[c];
      d[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
}

void CombineMasks(int32_t rows, int32_t columns, const uint8_t* first, int32_t firstRowBytes, const uint8_t* second,
                  int32_t secondRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* a = first + r * firstRowBytes;
    const uint8_t* b = second + r * secondRowBytes;
    uint8_t* d = destination + r * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = BlendByte(Blend::kMultiply, a[c], b[c]);
  }
}

void MergeCoverage(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* mask,
                   int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + r * sourceRowBytes;
    const uint8_t* m = mask + r * maskRowBytes;
    uint8_t* d = destination + r * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = MixByte(s[c], 255, m[c]);
  }
}

void CoverTransparencyOpacity(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                              uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + r * sourceRowBytes;
    uint8_t* d = destination + r * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = MixByte(s[c], 255, opacity);
  }
}

}  // namespace

void FillBasicMembers(PixelOpsService& s) {
  s.CombineMasks = &CombineMasks;
  s.MergeCoverage = &MergeCoverage;
  s.InvertPixels = &InvertPixels;
  s.FillPixels = &FillPixels;
  s.FillMasked = &FillMasked;
  s.ThresholdPixels = &ThresholdPixels;
  s.MattePlane = &MattePlane;
  s.UnmattePlane = &UnmattePlane;
  s.CoverTransparencyOpacity = &CoverTransparencyOpacity;
  s.CoverTransparencyMasked = &MergeCoverage;
}

}  // namespace pixelops

void FillPixelOpsService(PixelOpsService& service) {
  pixelops::FillBasicMembers(service);
  pixelops::FillBlendMembers(service);
  pixelops::FillNeighbourhoodMembers(service);
  pixelops::FillGaussianMembers(service);
}

}  // namespace lm::host
