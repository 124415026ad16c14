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
inline constexpr int32_t kStrSectionToolText = 19825;
// The section tool's undo texts and failure names.
inline constexpr int32_t kStrUndoResizeSection = 19850;
inline constexpr int32_t kStrRedoResizeSection = 19851;
inline constexpr int32_t kStrResizeSection = 19852;
inline constexpr int32_t kStrUndoMoveColumn = 19853;
inline constexpr int32_t kStrRedoMoveColumn = 19854;
inline constexpr int32_t kStrMoveColumnEdge = 19855;
inline constexpr int32_t kStrUndoDragSection = 19856;
inline constexpr int32_t kStrRedoDragSection = 19857;
inline constexpr int32_t kStrDragSection = 19858;
inline constexpr int32_t kStrUndoSection = 19859;
inline constexpr int32_t kStrRedoSection = 19860;
inline constexpr int32_t kStrCreateSection = 19861;
inline constexpr int32_t kStrChangeSection = 19862;
inline constexpr int32_t kStrColumnGuidesTitle = 19601;
inline constexpr int32_t kStrUndoSectionChanges = 19819;
inline constexpr int32_t kStrRedoSectionChanges = 19820;
inline constexpr int32_t kStrChangeSectionName = 19823;
inline constexpr int32_t kStrNoLeftPage = 19840;
inline constexpr int32_t kStrNoRightPage = 19841;
inline constexpr int32_t kStrGuideLayerLocked = 19842;
inline constexpr int32_t kStrFirstColumn = 19805;
inline constexpr int32_t kStrThisPage = 19826;
inline constexpr int32_t kStrAllPages = 19827;
inline constexpr int32_t kStrAllRightPages = 19831;
inline constexpr int32_t kStrDeleteSection = 19843;
inline constexpr int32_t kStrFitToPage = 19844;
inline constexpr int32_t kStrFitToTopHalf = 19845;
inline constexpr int32_t kStrFitToBottomHalf = 19846;
inline constexpr int32_t kStrReallyDeleteSection = 19847;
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

// The Column Guides dialog.
inline constexpr int16_t kColumnGuidesDialog = 19002;
inline constexpr int16_t kItemSectionName = 19420;
inline constexpr int16_t kItemSectionMenu = 19307;
inline constexpr int16_t kItemApplyTo = 19446;
inline constexpr int16_t kItemOneColumn = 19400;
inline constexpr int16_t kItemTwoColumns = 19401;
inline constexpr int16_t kItemThreeColumns = 19402;
inline constexpr int16_t kItemNarrowLeft = 19403;
inline constexpr int16_t kItemNarrowRight = 19404;
inline constexpr int16_t kItemOneTier = 19455;
inline constexpr int16_t kItemTwoTiers = 19456;
inline constexpr int16_t kItemThreeTiers = 19457;
inline constexpr int16_t kItemFourTiers = 19405;
inline constexpr int16_t kItemFiveTiers = 19406;
inline constexpr int16_t kItemColumnCount = 19407;
inline constexpr int16_t kItemEqualWidths = 19408;
inline constexpr int16_t kItemFixedWidths = 19410;
inline constexpr int16_t kItemFixedGutters = 19411;
inline constexpr int16_t kItemVertical = 19413;
inline constexpr int16_t kItemFlowLeftToRight = 19447;
inline constexpr int16_t kItemFlowRightToLeft = 19448;
inline constexpr int16_t kItemTextFlowGroup = 19449;
inline constexpr int16_t kItemColumnNumber = 19414;
inline constexpr int16_t kItemColumnWidth = 19415;
inline constexpr int16_t kItemGutterWidth = 19416;
inline constexpr int16_t kItemSizeGroup = 19445;
inline constexpr int16_t kItemPreview = 19412;
// The choices of the section menu (its second item is a separator).
inline constexpr int32_t kDeleteSectionChoice = 1;
inline constexpr int32_t kFitToPage = 3;
inline constexpr int32_t kFitToTopHalf = 4;
inline constexpr int32_t kFitToBottomHalf = 5;

inline constexpr int16_t kItemOk = 1;
inline constexpr int16_t kItemCancel = 2;

}  // namespace lm::guides
