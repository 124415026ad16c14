// Row copies, lookups, ramps, the bias curve, banding, cubic interpolation
// and line shrinking that the filters and the paint tools share: rows and
// columns first, then each plane with its row stride (and step).
#pragma once

#include <cstdint>

#include "pixelkit/mask_bits.h"
#include "sdk/geometry.h"

namespace lm::pixelkit {

// One byte a pixel, every `step`-th byte of a row; the host's accelerated
// copy is offered the job first. Copying a row onto the rows after it in
// one buffer repeats it down the buffer.
void CopyPixelRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceStep,
                   uint8_t* destination, int32_t destinationRowBytes, int32_t destinationStep);
// bytesPerPixel 1 is CopyPixelRows with the steps; otherwise each row is
// columns x bytesPerPixel contiguous bytes and the steps are ignored. The
// host's accelerated copy is offered the job first.
void CopyPixelRect(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceStep,
                   uint8_t* destination, int32_t destinationRowBytes, int32_t destinationStep, int32_t bytesPerPixel);
// destination = table[source]; the two may be the same bytes.
void MapBytesThroughTable(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                          uint8_t* destination, int32_t destinationRowBytes, const uint8_t* table);
// count bytes from first to last (count of at least 2), each the nearest
// step of the line, a half rounding away from first; a count of 1 writes
// first.
void FillLinearRamp(int32_t count, uint8_t first, uint8_t last, uint8_t* out);
// t / ((1 / bias - 2)(1 - t) + 1): from 0 to 1 through (0.5, bias).
double BiasCurve(double bias, double t);
// At most count strips (count of at least 1) of one band height, the
// extent / count rounded up, from the top (byRows nonzero) or the left; a
// rectangle narrower than count gives one strip a row (or column). Answers
// the strips written; trailing strips past the end are empty.
int32_t SplitRectIntoBands(int32_t byRows, int32_t count, const Rect16* rect, Rect16* out);
// The cubic-convolution value, clamped to 0..255 and truncated, at fx of a
// sample to the right of and fy below sample 5 of a 4 x 4 neighbourhood.
uint8_t CubicInterpolate(const uint8_t* samples, float fx, float fy, double a);
// The weights of CubicInterpolate at one position, made once for a position
// that several planes are read at; the value is the same as computed whole.
struct CubicTaps {
  double x[4];
  double y[4];
  bool xZero;
  bool yZero;
};
CubicTaps CubicTapsAt(float fx, float fy, double a);
uint8_t CubicInterpolate(const uint8_t* samples, const CubicTaps& taps);
// Resamples a line of inCount samples (srcStep bytes apart) to outCount
// samples (dstStep bytes apart) by exact area averaging: each input carries
// the weight outCount, each output collects inCount (an input straddling two
// outputs splits its weight) and is its weighted sum / inCount, truncated.
// outCount must lie in 1..inCount, else nothing is written; the line may be
// shrunk in place, since no output overtakes the inputs it still needs.
void ShrinkRowByAveraging(int32_t inCount, const uint8_t* src, int32_t srcStep, int32_t outCount, uint8_t* dst,
                          int32_t dstStep);

}  // namespace lm::pixelkit
