// Resource ids, command numbers and host menus of the text utilities.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace lm::flowwrap {

inline constexpr uint32_t kTextUtilitiesCode = FourCC("TexU");
// Owner codes of the module's undo records: a frame inserted into a chain,
// a flow made or removed, a link made or cut.
inline constexpr uint32_t kFrameInsertUndoOwner = FourCC("TexV");
inline constexpr uint32_t kFlowUndoOwner = FourCC("TexW");
inline constexpr uint32_t kLinkUndoOwner = FourCC("TexX");
inline constexpr uint32_t kTextToolGroup = FourCC("text");
inline constexpr int32_t kTextObjectKind = kObjectText;
// A text frame taken out of the document into the undo history.
inline constexpr int32_t kRemovedTextKind = kObjectRemovedText;

// Palette bitmaps, one per tool button.
enum ToolBitmap : int32_t {
  kBitmapVerticalText = 1998,
  kBitmapTextObject = 2000,
  kBitmapTextLink = 2001,
  kBitmapTextUnlink = 2004,
  kBitmapLinkInfo = 2013,
  kBitmapFormField = 2014,
  kBitmapFormatBrush = 2015,
};

// The toolbox codes of the palette tools: the host's toolbox tells its tools
// apart by their codes, so each tool of the module has its own.
inline constexpr uint32_t kTextObjectToolCode = FourCC("TxOb");
inline constexpr uint32_t kVerticalTextToolCode = FourCC("TxVt");
inline constexpr uint32_t kTextLinkToolCode = FourCC("TxLk");
inline constexpr uint32_t kTextUnlinkToolCode = FourCC("TxUl");
inline constexpr uint32_t kLinkInfoToolCode = FourCC("TxLi");
inline constexpr uint32_t kFormFieldToolCode = FourCC("TxFf");
inline constexpr uint32_t kFormatBrushToolCode = FourCC("TxFb");

// Menu 1000: "%P", then the Wrap popup; its items' command numbers.
inline constexpr int16_t kUtilitiesMenu = 1000;
inline constexpr int32_t kMenuPlaceholderItem = 5000;
enum WrapCommand : int32_t {
  kCmdWrapInside = 1,
  kCmdRepel = 2,
  kCmdSlantMargin = 3,
  kCmdRemoveWrap = 4,
  kCmdRepelOptions = 9,
};
// The Show/Hide Text Flow Bars command item.
inline constexpr int32_t kCmdFlowBars = 8;
// The Wrap popup itself.
inline constexpr int32_t kCmdWrapMenu = 1000;
inline constexpr int32_t kFlowBarsHostCommand = 15010;
// The host menus the module's menu and command item go into.
inline constexpr int32_t kHostTextMenu = 1042;
inline constexpr int32_t kHostViewMenu = 1152;
// RCDATA 1000: the host's command numbers of the Wrap menu's items.
inline constexpr uint32_t kWrapCommandNumbers = 1000;

enum StringId : uint32_t {
  kStrTextLinkTool = 5001,
  kStrTextObjectTool = 5002,
  kStrSlantTheMargins = 5006,
  kStrLinkTo = 5004,
  kStrLinkFrom = 5005,
  kStrPerformWrap = 5007,
  kStrTextUnlinkTool = 5008,
  kStrLinkToSlide = 5009,
  kStrLinkFromSlide = 5010,
  kStrVerticalTextTool = 5011,
  kStrShowFlowBars = 5012,
  kStrHideFlowBars = 5013,
  kStrLinkInfoTool = 5026,
  kStrTextLinkToolName = 5027,
  kStrTextUnlinkToolName = 5028,
  kStrLinkInfoToolName = 5029,
  kStrTextObjectToolName = 5030,
  kStrVerticalTextToolName = 5031,
  kStrUndoCreateFlow = 5032,
  kStrRedoCreateFlow = 5033,
  kStrUndoRemoveFlow = 5034,
  kStrRedoRemoveFlow = 5035,
  kStrUndoLink = 5036,
  kStrRedoLink = 5037,
  kStrUndoUnlink = 5038,
  kStrRedoUnlink = 5039,
  kStrRepelOptions = 5014,
  kStrUndoRepel = 5015,
  kStrRedoRepel = 5016,
  kStrRemoveWrap = 5017,
  kStrUndoRemoveWrap = 5018,
  kStrRedoRemoveWrap = 5019,
  kStrUndoWrapInside = 5020,
  kStrRedoWrapInside = 5021,
  kStrFormFieldTool = 5040,
  kStrHelpWrapAround = 8001,
  kStrHelpWrapInside = 8002,
  kStrHelpRepel = 8003,
  kStrHelpRepelOptions = 8004,
  kStrHelpSlant = 8005,
  kStrHelpRemoveWrap = 8006,
  kStrFormatBrush = 5041,
};

// The flow-marker preference block ('TexU', 0): one byte, nonzero = shown.
inline constexpr int32_t kFlowMarkerPrefBlock = 0;

}  // namespace lm::flowwrap
