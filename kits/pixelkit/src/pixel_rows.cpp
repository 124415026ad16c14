#include "pixelkit/pixel_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pixelkit/accelerated.h"

namespace lm::pixelkit {

void CopyPixelRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceStep,
                   uint8_t* destination, int32_t destinationRowBytes, int32_t destinationStep) {
  if (DoneByHost(&AcceleratorService::CopyPixelRows, rows, columns, source, sourceRowBytes, sourceStep, destination,
                 destinationRowBytes, destinationStep)) {
    return;
  }
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + ptrdiff_t(row) * sourceRowBytes;
    uint8_t* out = destination + ptrdiff_t(row) * destinationRowBytes;
    if (sourceStep == 1 && destinationStep == 1) {
      std::memmove(out, in, size_t(columns));
      continue;
    }
    for (int32_t column = 0; column < columns; ++column) out[column * destinationStep] = in[column * sourceStep];
  }
}

void CopyPixelRect(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceStep,
                   uint8_t* destination, int32_t destinationRowBytes, int32_t destinationStep, int32_t bytesPerPixel) {
  if (DoneByHost(&AcceleratorService::CopyPixelRect, rows, columns, source, sourceRowBytes, sourceStep, destination,
                 destinationRowBytes, destinationStep, bytesPerPixel)) {
    return;
  }
  if (bytesPerPixel == 1) {
    CopyPixelRows(rows, columns, source, sourceRowBytes, sourceStep, destination, destinationRowBytes, destinationStep);
    return;
  }
  const int32_t width = columns * bytesPerPixel;
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + ptrdiff_t(row) * sourceRowBytes;
    uint8_t* out = destination + ptrdiff_t(row) * destinationRowBytes;
    for (int32_t k = 0; k < width; ++k) out[k] = in[k];
  }
}

void MapBytesThroughTable(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                          uint8_t* destination, int32_t destinationRowBytes, const uint8_t* table) {
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + ptrdiff_t(row) * sourceRowBytes;
    uint8_t* out = destination + ptrdiff_t(row) * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) out[column] = table[in[column]];
  }
}

void FillLinearRamp(int32_t count, uint8_t first, uint8_t last, uint8_t* out) {
  if (count == 1) out[0] = first;
  if (count < 2) return;
  const int32_t span = int32_t(last) - int32_t(first);
  const int32_t steps = count - 1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t magnitude = (std::abs(i * span) + (steps >> 1)) / steps;
    out[i] = uint8_t(first + (span < 0 ? -magnitude : magnitude));
  }
}

double BiasCurve(double bias, double t) { return t / ((1.0 / bias - 2.0) * (1.0 - t) + 1.0); }

int32_t SplitRectIntoBands(int32_t byRows, int32_t count, const Rect16* rect, Rect16* out) {
  const int32_t first = byRows ? rect->top : rect->left;
  const int32_t end = byRows ? rect->bottom : rect->right;
  const int32_t extent = end - first;
  auto strip = [&](int32_t from, int32_t to) {
    return byRows ? Rect16{int16_t(from), rect->left, int16_t(to), rect->right}
                  : Rect16{rect->top, int16_t(from), rect->bottom, int16_t(to)};
  };
  if (extent < count) {
    for (int32_t i = 0; i < extent; ++i) out[i] = strip(first + i, first + i + 1);
    return std::max(extent, 0);
  }
  const int32_t band = extent / count + (extent % count != 0 ? 1 : 0);
  int32_t from = first;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t to = std::min(from + band, end);
    out[i] = strip(from, to);
    from = to;
  }
  return count;
}

namespace {

// The four cubic-convolution weights of a fraction t with parameter a.
void CubicWeights(double t, double a, double w[4]) {
  const auto outer = [a](double u) { return a * u * u * u - 5 * a * u * u + 8 * a * u - 4 * a; };
  const auto inner = [a](double v) { return (a + 2) * v * v * v - (a + 3) * v * v + 1; };
  w[0] = outer(1 + t);
  w[1] = inner(t);
  w[2] = inner(1 - t);
  w[3] = outer(2 - t);
}

double WeightedRow(const uint8_t* row, const double w[4]) {
  return w[0] * row[0] + w[1] * row[1] + w[2] * row[2] + w[3] * row[3];
}

}  // namespace

CubicTaps CubicTapsAt(float fx, float fy, double a) {
  CubicTaps taps{};
  taps.xZero = fx == 0;
  taps.yZero = fy == 0;
  if (!taps.xZero || !taps.yZero) CubicWeights(fx, a, taps.x);
  if (!taps.yZero) CubicWeights(fy, a, taps.y);
  return taps;
}

uint8_t CubicInterpolate(const uint8_t* samples, const CubicTaps& taps) {
  if (taps.xZero && taps.yZero) return samples[5];
  double sum;
  if (taps.yZero) {
    sum = WeightedRow(samples + 4, taps.x);
  } else {
    sum = 0;
    for (int32_t r = 0; r < 4; ++r)
      sum += taps.y[r] * (!taps.xZero ? WeightedRow(samples + 4 * r, taps.x) : samples[4 * r + 1]);
  }
  if (sum < 0) return 0;
  if (sum > 255) return 255;
  return uint8_t(sum);
}

uint8_t CubicInterpolate(const uint8_t* samples, float fx, float fy, double a) {
  return CubicInterpolate(samples, CubicTapsAt(fx, fy, a));
}

void ShrinkRowByAveraging(int32_t inCount, const uint8_t* src, int32_t srcStep, int32_t outCount, uint8_t* dst,
                          int32_t dstStep) {
  if (outCount <= 0 || outCount > inCount || src == nullptr || dst == nullptr) return;
  uint64_t sum = 0;
  int64_t collected = 0;  // weight gathered by the output being built
  int32_t out = 0;
  for (int32_t in = 0; in < inCount; ++in) {
    // Read before the output at the same place may be written.
    const uint32_t value = src[intptr_t(in) * srcStep];
    int64_t weight = outCount;
    while (weight > 0) {
      const int64_t take = std::min<int64_t>(weight, inCount - collected);
      sum += uint64_t(take) * value;
      collected += take;
      weight -= take;
      if (collected == inCount) {
        dst[intptr_t(out++) * dstStep] = uint8_t(sum / uint64_t(inCount));
        sum = 0;
        collected = 0;
      }
    }
  }
}

}  // namespace lm::pixelkit
