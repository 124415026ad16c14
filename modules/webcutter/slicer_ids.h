// Codes, ids and texts the slicer's files share.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::webcutter {

inline constexpr uint32_t kSlicerCode = FourCC("IMSL");
// The toolbox tells tools apart by their codes; both carry the slicer's
// code in their owner words.
inline constexpr uint32_t kCreatorToolCode = FourCC("IMSC");
inline constexpr uint32_t kSelectorToolCode = FourCC("IMSS");
inline constexpr uint32_t kObjectToolGroup = FourCC("xobj");
inline constexpr int32_t kCreatorBitmap = 1025;
inline constexpr int32_t kSelectorBitmap = 1026;
inline constexpr int32_t kSliceObjectKind = 52;
inline constexpr int32_t kSliceActionId = 36901;

// Message table ids (slicer_messages.cpp holds the texts).
enum MessageId : uint32_t {
  kMsgSliceLayer = 0x40001,
  kMsgCreatorName = 0x40002,
  kMsgSelectorName = 0x40003,
  kMsgSlice = 0x40004,
  kMsgDocumentPlaceholder = 0x40008,
  kMsgPagePlaceholder = 0x40009,
  kMsgCreatorTip = 0x40010,
  kMsgSelectorTip = 0x40011,
  kMsgCreatorStatus = 0x40012,
  kMsgSelectorStatus = 0x40015,
  kMsgDeleteSlices = 0x40026,
  kMsgDeleteSlice = 0x40029,
  kMsgUndoPrefix = 0x4003C,
  kMsgRedoPrefix = 0x4003D,
  kMsgCreateSlice = 0x4003E,
  kMsgModifySlice = 0x4003F,
  kMsgCreateSliceLayer = 0x40047,
  kMsgMasterLayerRefused = 0x40062,
  kMsgSliceNameLabel = 0x4400A,
  kMsgCurrentText = 0x40006,
  kMsgDefaultName = 0x40007,
  kMsgSaveHtmlPrompt = 0x40043,
  kMsgChooseFolderTitle = 0x40044,
  kMsgNoNameQuestion = 0x40060,
  kMsgSameNameQuestion = 0x40061,
  kMsgExportFailed = 0x40063,
  kMsgFolderTooLong = 0x40064,
  kMsgExporting = 0x1013,
  kMsgTableTitle = 0x40065,
  kMsgSelectorResize = 0x40013,
  kMsgSelectorClickToSelect = 0x40014,
  kMsgSelectorClickToCancel = 0x40016,
  kMsgSelectorClickToAdd = 0x40017,
  kMsgSelectorAreaToAdd = 0x40018,
  kMsgSelectorClickToRemove = 0x40019,
  kMsgSelectorCopyOne = 0x4001A,
  kMsgSelectorMoveOne = 0x4001B,
  kMsgSelectorCopyAll = 0x4001C,
  kMsgSelectorMoveAll = 0x4001D,
  kMsgCopySlice = 0x40036,
  kMsgCopySlices = 0x40037,
  kMsgMoveSlice = 0x40038,
  kMsgMoveSlices = 0x40039,
  kMsgResizeSlice = 0x4003A,
  // The slicer's own: what a command that was taken back tells the user.
  kMsgMoveFailed = 0x40070,
  kMsgCopyFailed = 0x40071,
  kMsgOk = 0x40072,
  kMsgPasteFailed = 0x40073,
  kMsgSplitFailed = 0x40074,
  kMsgDivideFailed = 0x40075,
  kMsgDivideTooSmall = 0x40076,
  kMsgZOrderFailed = 0x40077,
  // The summary of optimized image options.
  kMsgColors = 0x40050,
  kMsgDither = 0x40051,
  kMsgQuality = 0x40052,
  kMsgSmooth = 0x40053,
  kMsgPaletteAdaptive = 0x40054,
  kMsgPaletteWeb216 = 0x40055,
  kMsgPaletteUniform = 0x40056,
  kMsgPaletteExact = 0x40057,
  kMsgOptimized = 0x40058,
  kMsgInterlaced = 0x40059,
  kMsgProgressive = 0x4005A,
  kMsgDownsampled = 0x4005B,
  kMsgDefaultOptions = 0x4005C,
  // The context menu.
  kMsgCut = 0x6011,
  kMsgCopy = 0x6012,
  kMsgPaste = 0x6013,
  kMsgPasteProperties = 0x40035,
  kMsgAddToSelection = 0x40020,
  kMsgRemoveFromSelection = 0x40021,
  kMsgSelectThisSlice = 0x40022,
  kMsgDeselectThisSlice = 0x40023,
  kMsgSelectAllSlices = 0x40024,
  kMsgDeselectAllSlices = 0x40025,
  kMsgSplitSlices = 0x40027,
  kMsgExportSlices = 0x40028,
  kMsgSplitSlice = 0x4002A,
  kMsgDivideSlice = 0x4002B,
  kMsgExportSlice = 0x4002C,
  kMsgShuffleUp = 0x4002D,
  kMsgShuffleDown = 0x4002E,
  kMsgBringToFront = 0x4002F,
  kMsgSendToBack = 0x40030,
  kMsgSliceProperties = 0x40031,
  kMsgModifyZOrder = 0x4003B,
};

// The host's key commands the Selector takes.
enum SliceKey : int32_t {
  kKeyDeleteSlices = 2306,
  kKeyNudgeLeft = 2307,
  kKeyNudgeUp = 2308,
  kKeyNudgeRight = 2309,
  kKeyNudgeDown = 2310,
};

// Host cursors the tools show.
inline constexpr int32_t kCreatorCursor = 5;
inline constexpr int32_t kSelectorCursor = 13;
inline constexpr int32_t kMovingCursor = 667;
inline constexpr int32_t kCopyingCursor = 3000;

}  // namespace lm::webcutter
