// The ramps of the colour bars: a rectangle cut into strips four pixels
// wide whose colours step evenly from one end colour to the other, in RGB,
// HSL or CMYK components (0..65535 each).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "sdk/geometry.h"

namespace lm::colors {

enum class RampForm { kRgb, kHsl, kCmyk };

struct RampEnds {
  RampForm form = RampForm::kRgb;
  uint16_t from[4] = {};
  uint16_t to[4] = {};
};

struct RampStrip {
  int32_t left = 0, right = 0;  // pixels, right excluded
  uint16_t channels[4] = {};    // the strip's components
};

// The strips over [left, right): ceil(width / 4) of them, the last one cut
// at `right`. Each channel is held in 8.8 fixed point and advances by
// (to - from) * 256 / n, so the last strip ends one step short of `to`.
std::vector<RampStrip> RampStrips(int32_t left, int32_t right, const RampEnds& ends);

// A strip's colour on screen, 0x00BBGGRR.
platform::COLORREF RampStripColor(RampForm form, const RampStrip& strip);

// The ramp painted into `rect` of the context, strips outside `clip` left alone.
void DrawRamp(platform::HDC dc, const platform::RECT& rect, const platform::RECT& clip, const RampEnds& ends);

}  // namespace lm::colors
