// The Arrow Manager's numbers: the panel's and the Classic Arrows dialog's
// items, the wells, the edit box's size and the strings.
#pragma once

#include <cstdint>

namespace lm::linecaps {

// The panel (dialog 200).
inline constexpr int16_t kPanelDialog = 200;
inline constexpr int32_t kApplyItem = 3;
inline constexpr int32_t kEditBoxItem = 160;
inline constexpr int32_t kStartWell = 161;  // 0xA1
inline constexpr int32_t kEndWell = 162;    // 0xA2
inline constexpr int32_t kMirrorItem = 180;
inline constexpr int32_t kColorItem = 181;
inline constexpr int32_t kSizeItem = 182;
inline constexpr int32_t kSegmentsItem = 183;
inline constexpr int32_t kCenterAlongItem = 184;
inline constexpr int32_t kCenterAcrossItem = 185;
inline constexpr int32_t kFlipLeftRightItem = 186;
inline constexpr int32_t kFlipTopBottomItem = 187;
inline constexpr int32_t kClassicArrowsItem = 345;
inline constexpr int32_t kMagnificationItem = 1503;
// The bracket lines that hold the wells as a pair, drawn beneath them.
inline constexpr int32_t kWellBracketsItem = 159;
// The host's command to the panel: the panel mode changed (value: the mode).
inline constexpr int32_t kPanelModeCommand = 5;

// The edit box in its own pixels, and the wells.
inline constexpr int32_t kEditBoxWidth = 120;
inline constexpr int32_t kEditBoxHeight = 80;
inline constexpr int32_t kWellWidth = 38;
inline constexpr int32_t kWellHeight = 36;

// The high byte of selectedWell while Mirror is on.
inline constexpr uint16_t kMirrorBit = 0x8000;

// Panel modes: which ends the panel serves.
inline constexpr int32_t kModeStartOnly = 1;
inline constexpr int32_t kModeEndOnly = 2;
inline constexpr int32_t kModeBoth = 3;

// The host window kind of the stroke window, whose panel the module fills.
inline constexpr int32_t kStrokeWindowKind = 3;

// The Classic Arrows dialog (dialog 750).
inline constexpr int16_t kClassicDialog = 750;
inline constexpr int32_t kPieItem = 306;
inline constexpr int32_t kTriangleItem = 307;
inline constexpr int32_t kDiamondItem = 308;
inline constexpr int32_t kCircleItem = 309;
inline constexpr int32_t kLineItem = 310;
inline constexpr int32_t kFullItem = 311;
inline constexpr int32_t kTopItem = 312;
inline constexpr int32_t kBottomItem = 313;
inline constexpr int32_t kHollowItem = 314;
inline constexpr int32_t kWitnessItem = 316;
inline constexpr int32_t kPreviewItem = 317;

// Strings.
inline constexpr int32_t kStrDialogTitle = 1;
inline constexpr int32_t kStrBadArrowhead = 2;
inline constexpr int32_t kStrCaptureFailed = 3;

}  // namespace lm::linecaps
