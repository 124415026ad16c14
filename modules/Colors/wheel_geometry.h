// The HSL wheel's geometry and numbers: the circle in its item, a point's
// hue and saturation, the marker's place for a hue and saturation, the
// fields' conversions, and the shading of the wheel image by lightness.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"

namespace lm::colors {

struct WheelCircle {
  double centreX = 0, centreY = 0, radius = 0;
};

// The circle inside the wheel item: inset 2 pixels left and top, 4 right
// and 6 bottom; the radius half the inset width.
WheelCircle WheelCircleOf(const Rect16& item);

struct HueSaturation {
  double hue = 0;         // degrees, 0..360, counter-clockwise from the right
  double saturation = 0;  // percent, 0..100
};

// The hue and saturation at a point; past the rim the saturation is 100.
// The centre itself has saturation 0 and hue 0.
HueSaturation WheelPointToHueSaturation(const WheelCircle& circle, double x, double y);
bool InsideWheel(const WheelCircle& circle, double x, double y);

// The marker's centre for a hue (degrees) and saturation (percent).
void WheelMarkerFromFields(const WheelCircle& circle, double hue, double saturation, int32_t* x, int32_t* y);

// The fields' numbers and the 16-bit HSL components.
int32_t WheelHueField(uint16_t hue);
int32_t WheelPercentField(uint16_t value);
uint16_t WheelHueFromField(int32_t field);
uint16_t WheelPercentFromField(int32_t field);

// The wheel image's pixels (24-bit DIB rows of `width` pixels, each padded
// to four bytes) shaded for a
// lightness in percent: black (outside the circle) becomes `face`; at
// lightness 50 the rest is unchanged, towards 0 it darkens to black, towards
// 100 it lightens to white.
void ShadeWheelPixels(const uint8_t* source, uint8_t* out, int32_t width, int32_t height, int32_t lightness,
                      const uint8_t face[3]);

}  // namespace lm::colors
