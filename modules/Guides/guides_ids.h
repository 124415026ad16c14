// The guides module's numbers: its owner code, menu commands, dialogs,
// their items and its texts.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::guides {

inline constexpr uint32_t kGuidesOwner = FourCC("guid");
inline constexpr uint32_t kTextToolGroup = FourCC("text");
inline constexpr uint32_t kSectionToolCode = FourCC("gsec");

// Menu commands and where they go.
inline constexpr int32_t kCommandGrids = 1;
inline constexpr int32_t kCommandColumnGuides = 2;
inline constexpr uint32_t kGridsHostCommand = 11408;
inline constexpr uint32_t kColumnGuidesHostCommand = 11409;
inline constexpr int32_t kGridsHostMenu = 1142;
inline constexpr int32_t kAcceleratorTable = 10001;
inline constexpr int32_t kSectionToolBitmap = 20000;

// Texts.
inline constexpr int32_t kStrGridsHelp = 19701;
inline constexpr int32_t kStrGridsItem = 19702;
inline constexpr int32_t kStrGridsTitle = 19705;
inline constexpr int32_t kStrUndoGrid = 19709;
inline constexpr int32_t kStrRedoGrid = 19710;
inline constexpr int32_t kStrChangeGrid = 19711;
inline constexpr int32_t kStrColumnGuidesItem = 19801;
inline constexpr int32_t kStrSectionToolName = 19806;
inline constexpr int32_t kStrColumnGuidesHelp = 19834;
inline constexpr int32_t kStrGuideTitle = 19901;
inline constexpr int32_t kStrHorizontal = 19902;
inline constexpr int32_t kStrVertical = 19903;
inline constexpr int32_t kStrUndoGuide = 19904;
inline constexpr int32_t kStrRedoGuide = 19905;
inline constexpr int32_t kStrChangeGuide = 19906;

// The Grids dialog.
inline constexpr int16_t kGridsDialog = 19000;
inline constexpr int16_t kItemSnapToX = 19101;
inline constexpr int16_t kItemSnapToY = 19102;
inline constexpr int16_t kItemLineDistanceX = 19103;
inline constexpr int16_t kItemLineDistanceY = 19104;
inline constexpr int16_t kItemSnapFactorX = 19105;
inline constexpr int16_t kItemSnapFactorY = 19106;

// The Guide dialog.
inline constexpr int16_t kGuideDialog = 19001;
inline constexpr int16_t kItemGuideType = 19200;
inline constexpr int16_t kItemGuidePosition = 19201;

inline constexpr int16_t kItemOk = 1;
inline constexpr int16_t kItemCancel = 2;

}  // namespace lm::guides
