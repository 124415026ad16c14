// Color Balance's settings block, its tables and its dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/filter_records.h"

namespace lm::pixelfx {

inline constexpr int32_t kColorBalanceRanges = 3;  // Shadows, Midtones, Highlights

struct ColorBalanceSettings {
  uint8_t showDialog;
  uint8_t pad;
  // values[range][channel]: cyan-red, magenta-green, yellow-blue (Lab: a, b), -100..100.
  int16_t values[kColorBalanceRanges][3];
  uint8_t tone;  // the range the dialog shows, 0..2
  // a-Shadows, a-Midtones, a-Highlights, b-Shadows, b-Midtones, b-Highlights.
  uint8_t labTables[6][256];
  uint8_t channelTables[3][256];  // red, green, blue
  uint8_t pad2[3];
  uint32_t previewOn;
};
static_assert(sizeof(ColorBalanceSettings) == 2332);
static_assert(offsetof(ColorBalanceSettings, labTables) == 21);
static_assert(offsetof(ColorBalanceSettings, channelTables) == 1557);
static_assert(offsetof(ColorBalanceSettings, previewOn) == 2328);

ColorBalanceSettings& ColorBalanceOf(FilterRecord& record);
// The tables of the image's mode: channel tables for RGB and CMYK, the
// a and b tone curves for Lab.
void BuildColorBalanceTablesFor(ColorBalanceSettings& s, int16_t imageMode);
// Three bytes a pixel: L copied, a and b through the tables of L's range
// (below 96 Shadows, below 160 Midtones, else Highlights); `settings` is
// the ColorBalanceSettings. The host reaches it only for a Lab image, which
// the filter's PiPL does not offer.
void ApplyColorBalanceLab(int32_t rows, int32_t columns, const uint8_t* in, int32_t inRowBytes, uint8_t* out,
                          int32_t outRowBytes, const void* settings);
int16_t RerunColorBalance(FilterRecord& record);
// The dialog (color_balance_dialog.cpp): 0 OK, -128 Cancel or the error that ended it.
int16_t RunColorBalanceDialog(FilterRecord& record);

}  // namespace lm::pixelfx
