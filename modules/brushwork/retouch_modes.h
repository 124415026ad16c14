// The modes menus of the Blur and the Sharpen: an entry by its position
// (1 Normal, 3 Darken, 4 Lighten, 6..9 Hue, Saturation, Color, Luminosity;
// 2 and 5 separators), the stroke's blend mode each way, and the option
// bar's popup for the image mode.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// The blend mode of a position in an image of that mode: 1 for no choice,
// a position outside the menu, and the colour entries outside RGB, CMYK and Lab.
int16_t KernelModeOfPosition(int16_t position, int16_t imageMode);
// The position of a blend mode: 1 gives 1, 9 gives 3, 10 gives 4, 12..15 give 6..9; others 1.
int16_t KernelPositionOfMode(int16_t blendMode);
// Enables the menu's entries for the image mode and shows `position` on
// the option bar, or no choice where the image cannot take it. Lab leaves
// the Blur only Normal and the Sharpen Normal and the colour entries; the
// Smudge has Normal alone whatever the image.
enum class KernelMenu : uint8_t { kBlur, kSharpen, kSmudge };
void BuildKernelModePopup(MenuHandle menu, int16_t position, int16_t imageMode, KernelMenu tool);

}  // namespace lm::brushwork
