#include "pixelkit/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixelkit/accelerated.h"

namespace lm::pixelkit {

void ResetHistogram(HistogramRecord* h) {
  std::memset(h->counts, 0, sizeof h->counts);
  h->mean = h->deviation = h->medianFigure = 0;
  h->total = 0;
  h->ceiling = 0;
}

void AccumulateHistogram(int32_t rows, int32_t columns, const uint8_t* first, int32_t rowBytes, int32_t pixelStep,
                         HistogramRecord* h) {
  uint64_t sum = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = first + ptrdiff_t(r) * rowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      const uint8_t v = in[ptrdiff_t(c) * pixelStep];
      ++h->counts[v];
      sum += v;
    }
  }
  h->mean += double(sum);
  h->total += rows * columns;
}

void FinishHistogram(HistogramRecord* h) {
  // An empty histogram has no mean to divide out: its figures stay 0.
  const double mean = h->total > 0 ? h->mean / h->total : 0.0;
  double squares = 0;
  for (int32_t v = 0; v < 256; ++v) squares += h->counts[v] * (v - mean) * (v - mean);
  h->mean = mean;
  h->deviation = h->total > 0 ? std::sqrt(squares / h->total) : 0.0;
  h->mode = uint8_t(std::max_element(std::begin(h->counts), std::end(h->counts)) - std::begin(h->counts));
  uint32_t sorted[256];
  std::copy(std::begin(h->counts), std::end(h->counts), sorted);
  std::sort(sorted, sorted + 256);
  h->binSpread = (double(sorted[192]) - double(sorted[64])) * 1.5;
  // The most populous levels, from the largest down, until they hold half the pixels.
  const uint32_t half = uint32_t(h->total) >> 1;
  uint64_t running = 0;
  int32_t added = 0;
  while (added < 256 && running < half) running += sorted[255 - added++];
  h->medianFigure = std::max(added - 1, 0);
  const uint32_t top = sorted[230] != 0 ? sorted[230] : sorted[255];
  h->ceiling = top != 0 ? uint32_t(int32_t(top) * 10 / 9) : 1;
  if (h->ceiling == 0) h->ceiling = 1;
}

int32_t MedianLevel(const HistogramRecord& h) {
  if (h.total <= 0) return 0;
  const uint64_t half = (uint64_t(h.total) + 1) / 2;
  uint64_t running = 0;
  for (int32_t v = 0; v < 256; ++v) {
    running += h.counts[v];
    if (running >= half) return v;
  }
  return 255;
}

void RgbToGray(int32_t rows, int32_t columns, const uint8_t* first, int32_t rowBytes, int32_t pixelStep,
               int32_t planeStep, uint8_t* destination, int32_t destinationRowBytes) {
  if (DoneByHost(&AcceleratorService::RgbToGray, rows, columns, first, rowBytes, pixelStep, planeStep, destination,
                 destinationRowBytes)) {
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = first + ptrdiff_t(r) * rowBytes;
    uint8_t* out = destination + ptrdiff_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c, in += pixelStep) out[c] = RgbGray(in[0], in[planeStep], in[2 * planeStep]);
  }
}

void CmykToGray(int32_t rows, int32_t columns, const uint8_t* first, int32_t rowBytes, int32_t pixelStep,
                int32_t planeStep, uint8_t* destination, int32_t destinationRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = first + ptrdiff_t(r) * rowBytes;
    uint8_t* out = destination + ptrdiff_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c, in += pixelStep)
      out[c] = CmykGray(in[0], in[planeStep], in[2 * planeStep], in[3 * planeStep]);
  }
}

}  // namespace lm::pixelkit
