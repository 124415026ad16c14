// The screen colour of a host colour record, as the host paints it: CMYK
// through the plain complement, grey as equal parts, and a tint below full
// strength lying between the colour and white paper.
#pragma once

#include <cmath>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/records.h"

namespace lm {

// 0xRRGGBB.
inline uint32_t PackedRgbOf(const ColorRecord& color) {
  const double c0 = color.components[0] / 65535.0, c1 = color.components[1] / 65535.0,
               c2 = color.components[2] / 65535.0, c3 = color.components[3] / 65535.0;
  double r = c0, g = c1, b = c2;
  if (color.model == FourCC("cmyk")) {
    r = (1 - c0) * (1 - c3);
    g = (1 - c1) * (1 - c3);
    b = (1 - c2) * (1 - c3);
  } else if (color.model == FourCC("gray")) {
    r = g = b = c0;
  }
  const double t = color.tint / 65535.0;
  auto byte = [t](double v) { return static_cast<uint32_t>(std::lround((1 - t + t * v) * 255)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace lm
