#include "coders/jpeg_scan.h"

#include <algorithm>

namespace lm::rasterport::jpeg {

std::vector<uint8_t> ChooseBandBoundaries(const uint32_t counts[64], uint32_t blockCount) {
  static constexpr float kThresholds[] = {0.0f, 0.1f, 0.5f, 0.8f, 1.0f};
  constexpr size_t kLast = std::size(kThresholds) - 1;
  const float blocks = float(std::max<uint32_t>(blockCount, 1));
  std::vector<uint8_t> list;
  int k = 63;
  size_t threshold = 0;
  while (k > 0) {
    const int start = k;
    // The last threshold takes every position: padding blocks of a unit can
    // make a count exceed the component's block count.
    while (k > 0 && (threshold == kLast || float(counts[k]) / blocks <= kThresholds[threshold])) --k;
    if (k != start) list.push_back(uint8_t(k));
    if (k > 0) ++threshold;
  }
  return list;
}

std::vector<JpegScan> PlanProgressiveScans(const std::vector<std::vector<uint8_t>>& boundaries) {
  std::vector<JpegScan> scans;
  JpegScan dc;
  dc.spectralEnd = 0;
  for (size_t i = 0; i < boundaries.size(); ++i) dc.components.push_back(uint8_t(i));
  scans.push_back(dc);
  size_t cycles = 0;
  for (const auto& list : boundaries) cycles = std::max(cycles, list.size());
  for (size_t cycle = 0; cycle < cycles; ++cycle) {
    for (size_t i = 0; i < boundaries.size(); ++i) {
      const auto& list = boundaries[i];
      if (cycle >= list.size()) continue;
      const size_t at = list.size() - 1 - cycle;
      JpegScan band;
      band.spectralStart = uint8_t(list[at] + 1);
      band.spectralEnd = at == 0 ? 63 : list[at - 1];
      band.components.push_back(uint8_t(i));
      scans.push_back(band);
    }
  }
  return scans;
}

}  // namespace lm::rasterport::jpeg
