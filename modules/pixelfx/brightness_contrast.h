// Brightness/Contrast's settings block, lookup table and dialog.
#pragma once

#include <cstdint>

#include "filter_protocol.h"

namespace lm::pixelfx {

// The settings block, kept whole in the filter's preference block.
struct BrightnessContrastSettings {
  int16_t brightness;  // -100..100
  int16_t contrast;    // -100..100
  uint8_t table[256];  // the output level of each input level
  uint8_t showDialog;
  uint8_t unused[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(BrightnessContrastSettings) == 276);
static_assert(offsetof(BrightnessContrastSettings, progress) == 264);

// Contrast 100 is a step at 128 - brightness; below it a line of slope
// tan((c / 100 + 1) x pi/4) through the middle, brightness added before the
// slope for positive contrast and after it for negative; clamped to 0..255.
void BuildBrightnessContrastTable(int32_t brightness, int32_t contrast, uint8_t* table);

BrightnessContrastSettings& BrightnessContrastOf(FilterRecord& record);
// Starts the filter's run (and its preview) again, the counters cleared.
int16_t RerunBrightnessContrast(FilterRecord& record);
// The dialog (brightness_contrast_dialog.cpp): 0 OK, -128 Cancel or the error that ended it.
int16_t RunBrightnessContrastDialog(FilterRecord& record);

}  // namespace lm::pixelfx
