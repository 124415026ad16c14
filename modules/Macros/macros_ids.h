// Codes, ids and texts of the Macros module.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/tool_string.h"

namespace lm::macros {

inline constexpr uint32_t kMacrosOwner = FourCC("MACO");
// The curve-text module: the owner of curve texts and of their bindings.
inline constexpr uint32_t kCurveTextOwner = FourCC("LmTe");
inline constexpr uint32_t kToolGroup = FourCC("xobj");
inline constexpr int32_t kMacroObjectKind = 52;
inline constexpr int32_t kToolIcon = 100;

// AllocMemBlock flags of the module's blocks: zero-filled, movable.
inline constexpr uint32_t kZeroFilledBlock = 66;
// The host's status when memory ran out.
inline constexpr int32_t kOutOfMemory = -108;

// Host menus the command items go into.
inline constexpr int32_t kPaletteMenu = 1250;
inline constexpr int32_t kSharingMenu = 1021;
inline constexpr int32_t kCommandPalettes = 18011;
inline constexpr int32_t kCommandSharing = 18051;
inline constexpr int32_t kItemMacros = 1;
inline constexpr int32_t kItemClipArt = 2;
inline constexpr int32_t kItemSharing = 3;
inline constexpr int32_t kItemSharingMenu = 4;

// Palette ids of TM_CREATE_PALETTE and the saved window state.
inline constexpr int32_t kMacroPaletteId = 300;
inline constexpr int32_t kClipArtPaletteId = 3846;
inline constexpr int32_t kMacroWindowStateId = 5;

// The marker in front of the host's part of the module's streams.
inline constexpr uint32_t kStreamMarker = 30668;
inline constexpr uint8_t kPreferencesVersion = 3;

// The sharing server program, next to the host application.
inline constexpr const char* kSharingServerProgram = "DIRoruro\\exr9e.exe";

// String resources.
enum StringId : int32_t {
  kStrOk = 18002,
  kStrMacroToolName = 18011,
  kStrMacroTool = 18012,
  kStrMacrosTitle = 18015,
  kStrItemNotFound = 18017,
  kStrEnterNameToSearch = 18027,
  kStrMacrosItem = 18032,
  kStrGalleryTool = 18033,
  kStrClipArtItem = 18045,
  kStrHelpClipArt = 18048,
  kStrSharingItem = 18100,
  kStrHelpMacros = 18101,
  kStrHelpSharing = 18102,
  kStrInvalidSettings = 18103,
  kStrApplicationTab = 19002,
  kStrDocumentTab = 19003,
  kStrCreateClipArtObject = 19010,
  kStrCreateMacroObject = 19011,
  kStrNoMemoryToRemove = 19020,
  kStrUndoDeleteMacro = 19021,
  kStrRedoDeleteMacro = 19022,
  kStrUndoReplaceMacro = 19023,
  kStrRedoReplaceMacro = 19024,
  kStrOldSetFileType = 18031,
  kStrOldSetUnreadable = 19026,
  kStrOldSetNeedsConverter = 19027,
  // The clip-art volumes.
  kStrIndexFileType = 18014,
  kStrInsertClipArtDisc = 18026,
  kStrLoadClipArt = 19007,
  kStrIndexNotValid = 19008,
  kStrCantFindClipArt = 19014,
  kStrClipArtTitle = 18047,
  kStrFirstCategory = 18050,  // to 18097
  kStrFindClipArt = 19013,
  kStrOpenLibrary = 19052,  // to 19055: the palette's menu
  // The macro bar's menu entries, confirmations and reports.
  kStrBarUnlink = 19400,
  kStrBarDelete,
  kStrBarAppend,
  kStrBarLoad,
  kStrBarSave,
  kStrBarToggle,
  kStrBarClear,
  kStrBarAppClear,
  kStrBarUnlinkAll,
  kStrBarUnlinkOnCreate,
  kStrWarnLoadDocument,
  kStrWarnLoadApplication,
  kStrWarnUnlinkAll,
  kStrContinue,
  kStrLoadMacros,
  kStrSaveMacros,
  kStrNotAMacroSet,
  kStrExportUsage,
  kStrExportUsageError,
  kStrBarExportUsage,
  kStrBarLoadOldSet,
};

// The module's text of a string resource.
inline ToolString Text(int32_t id) {
  ToolString text;
  text.FromResource(id);
  return text;
}

}  // namespace lm::macros
