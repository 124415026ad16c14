// Color Equalization: the saturation of every pixel changed by an amount
// that depends on its hue, from a smooth curve through 13 control points
// 30 degrees apart; RGB and CMYK pixels in HSL, Lab pixels in LCh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_protocol.h"
#include "sdk/procs/files_types.h"

namespace lm::pixelfx {

inline constexpr int32_t kEqualizerPoints = 13;
inline constexpr int32_t kEqualizationPiplId = 16550;

struct EqualizerPoint {
  int16_t value;  // -100..100, positive saturates
  int16_t hue;    // 0..360
};
static_assert(sizeof(EqualizerPoint) == 4);

struct EqualizationSettings {
  EqualizerPoint points[kEqualizerPoints];
  int16_t hueTable[361];  // the change at each whole degree, -100..100
  uint8_t showDialog;
  uint8_t unused775;
  uint32_t previewOn;
};
static_assert(sizeof(EqualizationSettings) == 780);
static_assert(offsetof(EqualizationSettings, hueTable) == 52);
static_assert(offsetof(EqualizationSettings, showDialog) == 774);

// Point i at hue 30 i, value 0.
void ResetEqualizerPoints(EqualizationSettings& s);
// The table from the points through the Whittaker smoother.
void BuildEqualizerTable(EqualizationSettings& s);
// Hues 0..360, values -100..100.
bool EqualizerPointsValid(const EqualizerPoint* points);

// One row of interleaved pixels changed in place (three bytes a pixel).
void EqualizeSaturationHsl(uint8_t* pixels, int32_t columns, const int16_t* hueTable);
void EqualizeChromaLab(uint8_t* pixels, int32_t columns, const int16_t* hueTable);

// The ".EQU" file: 54 big-endian bytes, a version word 1 then per point its
// hue and value. Reading is refused whole (points unchanged).
inline constexpr uint32_t kEqualizationFileBytes = 54;
int16_t ReadEqualizationFile(FileSpec file, EqualizationSettings& s);
int16_t WriteEqualizationFile(FileSpec file, const EqualizationSettings& s);

EqualizationSettings& EqualizationOf(FilterRecord& record);
// The table rebuilt and the run started again.
int16_t RerunEqualization(FilterRecord& record);
int16_t RunEqualizationDialog(FilterRecord& record);

}  // namespace lm::pixelfx
