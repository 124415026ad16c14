// Fill: the selection or the image covered with one colour at an opacity in
// one of fourteen blend modes; its settings block, the modes each image
// mode can carry out, the passes and the dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_protocol.h"

namespace lm::pixelfx {

inline constexpr int32_t kFillPiplId = 16040;

enum FillMode : int16_t {
  kFillNormal = 1,
  kFillDissolve = 2,
  kFillMultiply = 4,
  kFillScreen = 5,
  kFillOverlay = 6,
  kFillSoftLight = 7,
  kFillHardLight = 8,
  kFillDarken = 10,
  kFillLighten = 11,
  kFillDifference = 12,
  kFillHue = 14,
  kFillSaturation = 15,
  kFillColor = 16,
  kFillLuminosity = 17,
};
// The Use menu's entries: 3 is its separator.
enum FillUse : int16_t { kUseForeground = 1, kUseBackground = 2, kUseBlack = 4, kUseGray = 5, kUseWhite = 6 };

struct FillSettings {
  int16_t use;
  int16_t opacity;  // 0..255
  int16_t mode;
  int16_t reserved;
  Progress progress;
  int16_t previewOn;
  int16_t showDialog;
  int32_t dissolveSeed;
  uint8_t opacityRamp[256];  // entry m = (m x opacity + 127) / 255
};
static_assert(sizeof(FillSettings) == 280);
static_assert(offsetof(FillSettings, dissolveSeed) == 20);

inline FillSettings& FillOf(FilterRecord& record) { return *static_cast<FillSettings*>(record.parameters); }

bool IsFillMode(int32_t mode);
bool IsFillUse(int32_t use);
// Whether an image of `imageMode` can be filled in `mode`.
bool FillModeServes(int32_t mode, int16_t imageMode);

int16_t RunFillDialog(FilterRecord& record);
// RunFilter again (the preview starts over), the ramp rebuilt, the progress
// cleared and a fresh Dissolve seed drawn.
int16_t RerunFill(FilterRecord& record);

}  // namespace lm::pixelfx
