// The integer colour-space conversions of the pixel library: HSL from and to
// RGB (components 0..255, hue 0..359 degrees) and the 16-bit polar form of
// Lab (hue 0..360, chroma and lightness 0..255; a and b centred on 128,
// the angle linear within each octant).
#pragma once

#include <cstdint>

namespace lm::pixelkit {

// A grey leaves the hue untouched (and the saturation 0).
void RgbToHsl(int16_t r, int16_t g, int16_t b, int16_t* hue, int16_t* saturation, int16_t* lightness);
// One component from the two HSL levels and a hue wrapped into 0..360.
int16_t HueToComponent(int16_t m1, int16_t m2, int16_t hue);
void HslToRgb(int16_t hue, int16_t saturation, int16_t lightness, int16_t* r, int16_t* g, int16_t* b);
void LabToLch(uint8_t l, uint8_t a, uint8_t b, int16_t* hue, int16_t* chroma, int16_t* lightness);
void LchToLab(int16_t hue, int16_t chroma, int16_t lightness, int16_t* l, int16_t* a, int16_t* b);

}  // namespace lm::pixelkit
