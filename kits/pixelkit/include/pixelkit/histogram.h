// The 256-level histogram of one channel with its statistics, and the gray
// level of RGB and CMYK pixels that the histograms of colour images count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::pixelkit {

// Stored inside filter settings blocks (27 of them in Levels'), so the
// layout is fixed: little-endian as it lies in memory.
struct HistogramRecord {
  double binSpread;     // 1.5 x (the 193rd smallest count - the 65th smallest)
  double mean;          // the sum of the counted levels until FinishHistogram
  double deviation;     // the standard deviation of the levels
  double medianFigure;  // how many of the most populous levels, less one, hold half the pixels
  int32_t total;        // pixels counted
  uint8_t mode;         // the lowest of the most frequent levels
  uint8_t reserved37[3];
  uint32_t counts[256];
  uint32_t ceiling;  // the count a graph draws at nine tenths of its height; never 0 once finished
  uint8_t reserved1068[4];
};
static_assert(sizeof(HistogramRecord) == 1072);
static_assert(offsetof(HistogramRecord, mean) == 8);
static_assert(offsetof(HistogramRecord, mode) == 36);
static_assert(offsetof(HistogramRecord, counts) == 40);
static_assert(offsetof(HistogramRecord, ceiling) == 1064);

void ResetHistogram(HistogramRecord* h);
// Counts rows x columns bytes, every pixelStep-th byte of a row.
void AccumulateHistogram(int32_t rows, int32_t columns, const uint8_t* first, int32_t rowBytes, int32_t pixelStep,
                         HistogramRecord* h);
// Mode, mean, deviation, median figure, display ceiling and bin spread; an
// empty histogram's figures are all 0 (its ceiling 1).
void FinishHistogram(HistogramRecord* h);
// The lowest level at which the running count reaches half the pixels; 0
// for an empty histogram.
int32_t MedianLevel(const HistogramRecord& h);

// The gray of one RGB pixel and of one CMYK pixel (255 meaning no ink).
inline uint8_t RgbGray(int32_t r, int32_t g, int32_t b) { return uint8_t((77 * r + 150 * g + 28 * b) / 255); }
inline uint8_t CmykGray(int32_t c, int32_t m, int32_t y, int32_t k) {
  return uint8_t(k - (765 - (c + m + y)) * k / 765);
}

// gray = (77 R + 150 G + 28 B) / 255 with R, G, B one plane step apart; the
// host's accelerated version is offered the job first.
void RgbToGray(int32_t rows, int32_t columns, const uint8_t* first, int32_t rowBytes, int32_t pixelStep,
               int32_t planeStep, uint8_t* destination, int32_t destinationRowBytes);
// gray = k - (765 - (c + m + y)) k / 765 (255 meaning no ink).
void CmykToGray(int32_t rows, int32_t columns, const uint8_t* first, int32_t rowBytes, int32_t pixelStep,
                int32_t planeStep, uint8_t* destination, int32_t destinationRowBytes);

}  // namespace lm::pixelkit
