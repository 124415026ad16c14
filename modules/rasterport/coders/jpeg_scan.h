// The scan plan of a JPEG frame: one sequential scan, or a DC scan followed
// by spectral bands per component chosen from where its coefficients are
// nonzero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::rasterport::jpeg {

struct JpegScan {
  uint8_t spectralStart = 0;
  uint8_t spectralEnd = 63;
  std::vector<uint8_t> components;  // indexes into the coder's components, in id order
  uint16_t length() const { return uint16_t(6 + 2 * components.size()); }
};

// Band boundaries of one component, highest first and always ending with 0;
// the bands are boundary + 1 .. previous boundary (63 for the first).
// nonzeroCounts[k]: blocks whose zig-zag coefficient k is nonzero.
std::vector<uint8_t> ChooseBandBoundaries(const uint32_t nonzeroCounts[64], uint32_t blockCount);

// Scans of a progressive frame: the DC scan of every component, then the
// bands cycle by cycle, each component's lowest band first.
std::vector<JpegScan> PlanProgressiveScans(const std::vector<std::vector<uint8_t>>& boundaries);

}  // namespace lm::rasterport::jpeg
