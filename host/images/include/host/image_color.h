// Colour conversions of one pixel between image modes, in bytes.
//
// RGB bytes are sRGB. Lab is CIE L*a*b* against the D65 white of sRGB, with
// no chromatic adaptation, stored as L x 2.55, a + 128, b + 128. CMYK bytes
// are 255 - ink; ink converts naively (red = (1 - cyan)(1 - black)) and back
// with all the grey in black. Grey is the Rec. 601 luma of the sRGB bytes.
// HSL and HSB bytes hold hue as byte / 255 of a turn.
#pragma once

#include <cstdint>

namespace lm::host {

// False when the colour lay outside sRGB and was clamped.
bool LabToRgb(const uint8_t lab[3], uint8_t rgb[3]);
void RgbToLab(const uint8_t rgb[3], uint8_t lab[3]);
void CmykToRgb(const uint8_t cmyk[4], uint8_t rgb[3]);
void RgbToCmyk(const uint8_t rgb[3], uint8_t cmyk[4]);
uint8_t RgbToGray(const uint8_t rgb[3]);
void HslToRgb(const uint8_t hsl[3], uint8_t rgb[3]);
void HsbToRgb(const uint8_t hsb[3], uint8_t rgb[3]);

// The channel count of each image mode; 0 for an unknown one.
int16_t ModeChannelCount(int32_t mode);
// One pixel of `mode` (its components, a bitmap pixel as 1 for black) to
// RGB; `table` is the 768-byte planar colour table of indexed and duotone
// pixels (null: a grey ramp). False for an unknown mode.
bool ModePixelToRgb(int32_t mode, const uint8_t* components, const uint8_t* table, uint8_t rgb[3]);

}  // namespace lm::host
