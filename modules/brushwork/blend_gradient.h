// The Blend's gradient: the skew table, the index of every pixel of a
// rectangle for a linear or radial gradient (0 at the start, 255 at the
// end, shaped by the skew table), the colour table of the gradient index
// per plane and the coverage ramp of a gradient toward transparency.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::brushwork {

using GradientTable = uint8_t[256];

// table[i] = trunc(255 (i / 255)^gamma + 0.5), gamma = ln 0.5 / ln(skew / 100):
// half way (128) at `skew` percent of the way; 50 is the identity.
void BuildSkewTable(uint16_t skew, GradientTable table);

// Points are pixels, vertical first. `rowBytes` apart, the buffer's first
// row is the rectangle's top; nothing is drawn for an empty rectangle.
void RenderLinearGradient(Point16 start, Point16 end, const Rect16& rect, uint8_t* buffer, int32_t rowBytes,
                          const GradientTable skew);
// Circles about `centre` with `rim` on the edge; the inner `offset` percent
// of the radius holds the start.
void RenderRadialGradient(Point16 centre, Point16 rim, const Rect16& rect, uint8_t* buffer, int32_t rowBytes,
                          uint16_t offset, const GradientTable skew, bool incremental = false);

// The plane values of each gradient index from `start` to `end`: colour
// model 1 straight per plane, 2 round the hue circle with the hue falling,
// 3 with it rising (through the host's HSV conversions; in CMYK the
// fourth plane stays 255). Other models leave the table as it is.
void BuildGradientColorTable(uint16_t colorModel, int16_t imageMode, const uint8_t start[4], const uint8_t end[4],
                             uint8_t table[4][256]);

// ramp[i] = i x opacity / 255, or (255 - i) x opacity / 255 when the
// opaque end is the start.
void BuildCoverageRamp(uint8_t opacity, bool foregroundFirst, GradientTable ramp);

}  // namespace lm::brushwork
