// The ramp bar's stop band as palette indices: ticks at the quarters, a
// line between neighbouring stops and a marker over and under each stop,
// the selected one standing on a white block.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/gradient_records.h"

namespace lm::gradient {

// Indices of the band's palette besides the stops' own 0 .. n - 1.
inline constexpr uint8_t kMarkerWhite = 0x80, kMarkerGround = 0x81, kMarkerGrey = 0x82, kMarkerBlack = 0x83;

// Where stop position p (percent) is drawn in a band w pixels wide.
int32_t StopMarkerX(int32_t position, int32_t w);
// The band's w x h indices, one byte a pixel, rows of w.
std::vector<uint8_t> StopMarkerIndices(const GradientInk& ink, int32_t selected, int32_t w, int32_t h);

}  // namespace lm::gradient
