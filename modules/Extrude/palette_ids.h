// The items of the extrude palette (dialog 117) and the texts it shows.
#pragma once

#include <cstdint>

namespace lm::extrude {

inline constexpr int16_t kPaletteDialog = 117;
inline constexpr int16_t kItemApply = 3;
inline constexpr int16_t kItemStepsLabel = 107;
inline constexpr int16_t kItemExpander = 109;
inline constexpr int16_t kItemType = 110;
inline constexpr int16_t kItemSweepAngle = 111;
inline constexpr int16_t kItemTypePicture = 114;
inline constexpr int16_t kItemDegreeMark = 116;
inline constexpr int16_t kItemLightPreview = 127;
inline constexpr int16_t kItemLightDepth = 128;
inline constexpr int16_t kItemDiffuse = 130;
inline constexpr int16_t kItemAmbient = 131;
inline constexpr int16_t kItemLightColor = 132;
inline constexpr int16_t kItemSteps = 1115;
inline constexpr int16_t kItemLightX = 1116;
inline constexpr int16_t kItemLightY = 1117;
inline constexpr int16_t kItemLightZ = 1118;
inline constexpr int16_t kItemRotationX = 1120;
inline constexpr int16_t kItemRotationY = 1121;
inline constexpr int16_t kItemRotationZ = 1122;
inline constexpr int16_t kItemSmoothing = 1130;

inline constexpr int32_t kStrPaletteTitle = 158;
inline constexpr int32_t kStrLocked = 22004;
inline constexpr int32_t kStrConfirmExtrude = 22014;

}  // namespace lm::extrude
