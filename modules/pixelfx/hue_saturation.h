// Hue/Saturation's settings block, its hue shift table and pixel routines
// in the integer HSL (RGB, CMYK) and hue/chroma/lightness (Lab) forms, its
// ".AHU" file and its dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/procs/files_types.h"

namespace lm::pixelfx {

// Degrees of hue, 1/255 units of saturation and lightness.
struct HslShift {
  int16_t hue;
  int16_t saturation;
  int16_t lightness;
};

inline constexpr int32_t kHueBands = 7;  // Master, Reds, Yellows, Greens, Cyans, Blues, Magentas

struct HueSaturationSettings {
  uint32_t colorize;
  uint32_t showDialog;
  int16_t band;  // the band the dialog shows, 0..6
  HslShift bands[kHueBands];
  int16_t colorizeHue;         // -180..180
  int16_t colorizeSaturation;  // 0..255
  int16_t colorizeLightness;   // -255..255
  uint8_t pad[2];
  HslShift table[360];  // the shift of each source hue, from the bands
  uint32_t previewOn;
};
static_assert(sizeof(HueSaturationSettings) == 2224);
static_assert(offsetof(HueSaturationSettings, bands) == 10);
static_assert(offsetof(HueSaturationSettings, colorizeHue) == 52);
static_assert(offsetof(HueSaturationSettings, table) == 60);
static_assert(offsetof(HueSaturationSettings, previewOn) == 2220);
// The part a file or the dialog's Load replaces.
inline constexpr size_t kHueSaturationHead = offsetof(HueSaturationSettings, table);

HueSaturationSettings& HueSaturationOf(FilterRecord& record);
// The band's hue range: Master +-180, a colour band +-60 (Lab +-90).
int16_t BandHueLimit(int32_t band, int16_t imageMode);
// Every band's and the colorize values within their ranges for the mode.
bool HueSaturationInRange(const HueSaturationSettings& s, int16_t imageMode);

void BuildHueShiftTable(HueSaturationSettings& s, int16_t imageMode);
// Three bytes a pixel, from source to destination (which may be the same):
// the adjustment or Colorize of the settings, by the image's mode (Lab, or
// R, G, B for RGB and the first three planes of CMYK).
void AdjustHueSaturation(const HueSaturationSettings& s, int16_t imageMode, int32_t rows, int32_t columns,
                         const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                         int32_t destinationRowBytes);

// The ".AHU" file: its values into the settings' first 60 bytes (the band
// set to Master), all or nothing; 0 or the pipe's error (-1 for a value out
// of range or another version).
int16_t ReadHueSaturationFile(FileSpec file, HueSaturationSettings& s, int16_t imageMode);
int16_t WriteHueSaturationFile(FileSpec file, const HueSaturationSettings& s, int16_t imageMode);

int16_t RerunHueSaturation(FilterRecord& record);
// The dialog (hue_saturation_dialog.cpp): 0 OK, -128 Cancel or the error that ended it.
int16_t RunHueSaturationDialog(FilterRecord& record);

}  // namespace lm::pixelfx
