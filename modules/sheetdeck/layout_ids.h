// The numbers the layout module shares with the host: its code, commands,
// menus, dialogs, blocks and strings.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kLayoutOwner = FourCC("LayD");
inline constexpr uint32_t kSlideShowOwner = FourCC("SlSh");

// The palette's layer names: at most 19 characters and the terminating zero.
inline constexpr int32_t kLayoutLayerNameSize = 20;

// The host's button texts of the module's alerts.
inline constexpr int32_t kHostYesText = 10001;
inline constexpr int32_t kHostNoText = 10002;
inline constexpr int32_t kHostOkText = 10004;
// The host's word of a layer's default name ("Layer ").
inline constexpr int32_t kHostLayerWord = 11104;

// Command numbers of the module's menu items.
enum LayoutCommand : int32_t {
  kCommandShowPalette = 1,
  kCommandDelete = 3,
  kCommandInsert = 4,
  kCommandDocumentSetup = 5,
  kCommandGoTo = 6,
  kCommandNextPage = 8,
  kCommandPreviousPage = 9,
  kCommandHideOtherLayers = 11,
  kCommandShowOtherLayers = 12,
  kCommandNextLayer = 14,
  kCommandPreviousLayer = 15,
  kCommandShowPaletteFromPalettes = 16,
};

// Host menus and host command ids the items go with.
inline constexpr int32_t kHostMenuLayout = 1141;
inline constexpr int32_t kHostMenuGrids = 1142;
inline constexpr int32_t kHostMenuPalettes = 1250;
inline constexpr uint32_t kHostCommandDocumentSetup = 11403;
inline constexpr uint32_t kHostCommandDocumentLayout = 11411;

// The module's menu and dialog resources.
inline constexpr int32_t kPageMenuId = 5017;
inline constexpr int32_t kLayerMenuId = 5114;
inline constexpr int16_t kPaletteDialogId = 4999;
inline constexpr int16_t kPaletteListItem = 100;

// Preference and document blocks, the shared slot, and the palette's window state.
inline constexpr int32_t kLayoutPrefsId = 1;
inline constexpr int32_t kColumnPrefsId = 100;
inline constexpr int32_t kDocumentSettingsId = 101;
inline constexpr int32_t kDocumentStateId = 1000;
inline constexpr int32_t kStateSlotNumber = 1000;
inline constexpr int32_t kPaletteStateId = 1;

// Strings of the module's table.
enum LayoutString : int32_t {
  kStrDocumentSetupItem = 1,
  kStrDocumentLayoutItem,
  kStrDocumentLayoutTitle,
  kStrSheets,
  kStrPages,
  kStrSlides,
  kStrFrames,
  kStrLayers,
  kStrDeleteItem,
  kStrInsertItem,
  kStrGoToItem,
  kStrNextItem,
  kStrPreviousItem,
  kStrHideOtherLayersItem,
  kStrShowOtherLayersItem,
  kStrNextLayerItem,
  kStrPreviousLayerItem,
  kStrDisplayPalette,
  kStrSetDocumentSize,
  kStrHideAllButCurrent,
  kStrShowAllHidden,
  kStrNextVisibleLayer,
  kStrPreviousVisibleLayer,
  kStrDisplayDocumentInformation,
  kStrUndoNext,
  kStrRedoNext,
  kStrUndoPrevious,
  kStrRedoPrevious,
  kStrGoToNext,
  kStrGoToPrevious,
  kStrWordSheet,
  kStrWordPage,
  kStrWordSlide,
  kStrWordFrame,
  kStrBadPreferences,
  // Help texts by kind of page-level item: sheet, page, slide, frame.
  kStrHelpDelete = 100,
  kStrHelpInsert = 110,
  kStrHelpGoTo = 120,
  kStrHelpNext = 130,
  kStrHelpPrevious = 140,
  // The ink words of an unnamed shape's row name.
  // The palette's own texts.
  kStrCollapse = 1003,
  kStrExecuteExpand = 1032,
  kStrGoToOperation = 1033,
  kStrUndoGoTo = 1035,
  kStrRedoGoTo = 1036,
  kStrUndoActivateLayer = 1044,
  kStrRedoActivateLayer = 1045,
  kStrActivateLayerOperation = 1046,
  kStrDeleteCommand = 1066,
  kStrUndoVisible = 1068,
  kStrRedoVisible = 1069,
  kStrUndoPrintable = 1071,
  kStrRedoPrintable = 1072,
  kStrUndoLocked = 1074,
  kStrRedoLocked = 1075,
  kStrLockedOperation = 1076,
  kStrUndoColor = 1077,
  kStrRedoColor = 1078,
  kStrColorOperation = 1079,
  kStrUndoMasterVisible = 1082,
  kStrRedoMasterVisible = 1083,
  kStrMasterVisibleOperation = 1084,
  kStrLockInEditMode = 1085,
  kStrAddSheet = 1195,  // then page, slide, frame
  kStrSelectSheets = 1199,
  kStrSelectPages,
  kStrSelectFrames,
  kStrSelectSlides,
  kStrSelectLayers,
  kStrSelectObjects,
  kStrFillWord = 1106,
  kStrPenWord = 1107,
  kStrUndoObjectVisibility = 1209,
  kStrRedoObjectVisibility,
  kStrUndoLayerLock = 1211,  // then redo; the same pairs for page lock, layer and page printability
  kStrRedoLayerLock,
  kStrUndoPageLock,
  kStrRedoPageLock,
  kStrUndoLayerPrintability,
  kStrRedoLayerPrintability,
  kStrUndoPagePrintability,
  kStrRedoPagePrintability,
  kStrUndoLayerColorOverride,
  kStrRedoLayerColorOverride,
  kStrUndoMergeLayersStep = 1227,
  kStrRedoMergeLayersStep,
  kStrCopySuffix = 1130,
  kStrUndoUnlinkMaster = 1086,
  kStrRedoUnlinkMaster,
  kStrUndoLinkMaster,
  kStrRedoLinkMaster,
  kStrDuplicateLayerOperation = 1090,
  kStrUndoDuplicateLayer,
  kStrRedoDuplicateLayer,
  kStrShareLayerOperation,
  kStrNoOnionSkinning = 1094,  // then next, previous, next and previous, custom
  kStrOnionSkinNext,
  kStrOnionSkinPrevious,
  kStrOnionSkinBoth,
  kStrOnionSkinCustom,
  kStrOnionSkinCustomTitle,
  kStrUndoHideOtherLayers = 1300,
  kStrRedoHideOtherLayers,
  kStrUndoShowOtherLayers,
  kStrRedoShowOtherLayers,
  kStrUndoNextLayer,
  kStrRedoNextLayer,
  kStrUndoPreviousLayer,
  kStrRedoPreviousLayer,
  kStrUndoUnshareLayer,
  kStrRedoUnshareLayer,
  kStrUnshareQuestion,
  kStrUndoDeleteItems,
  kStrRedoDeleteItems,
  kStrDeleteAllRefused,
  kStrDeleteAllOperation,
  kStrUndoMergeLayers,
  kStrRedoMergeLayers,
  kStrUndoDisposeLayer,
  kStrRedoDisposeLayer,
  kStrDisposeLayerOperation,
  kStrDeleteSharedQuestion,
  kStrDeleteLockedRefused,
  kStrUndoDrag,
  kStrRedoDrag,
  kStrPaletteOptionsTitle,
  kStrUndoNewItem,
  kStrRedoNewItem,
  kStrAddNewItemOperation,
  kStrNewSheet = 1330,      // then page, slide, frame
  kStrAddNewSheet = 1334,   // then page, slide, frame
  kStrCurrentSheet = 1340,  // then page, slide, frame
  kStrAddNewLayerTitle = 1344,
  kStrLayerOptionsTitle,
  kStrUndoNewLayer,
  kStrRedoNewLayer,
  kStrUndoLayerOptions,
  kStrRedoLayerOptions,
  kStrAddNewLayerOperation,
  kStrLayerOptionsOperation,
  kStrEnterPassword,
  kStrWrongPassword,
  kStrPasswordTooShort,
  kStrReconfirmPassword,
  kStrPasswordsDiffer,
  kStrPasswordTooLong,
  kStrNewGridLayerTitle,
  kStrUndoInsert,
  kStrRedoInsert,
  kStrInsertOperation,
  kStrInsertSheetsTitle,  // then pages, slides, frames
  kStrInsertPagesTitle,
  kStrInsertSlidesTitle,
  kStrInsertFramesTitle,
  kStrNewGuideLayerTitle,
  kStrSheetNameLabel = 1370,
  kStrSlideNameLabel,
  kStrFrameNameLabel,
  kStrPageNameLabel,
  kStrLeftPageNameLabel,
  kStrRightPageNameLabel,
  kStrUnknownTransition = 1119,
  kStrLeftMargin = 1019,
  kStrRightMargin,
  kStrInsideMargin,
  kStrOutsideMargin,
  kStrFacingPagesQuestion = 1024,
  kStrUndoDocumentSetup,
  kStrRedoDocumentSetup,
  kStrDocumentSetupOperation,
  kStrDocumentSetupTitle,
  kStrOptionsTitle = 1127,
  kStrUndoOptions = 1221,
  kStrRedoOptions = 1222,
  kStrUndoDeleteLayerStep = 1223,
  kStrRedoDeleteLayerStep,
  kStrUndoDeletePageStep,
  kStrRedoDeletePageStep,
  kStrUndoMoveToLayer = 1230,
  kStrRedoMoveToLayer,
  kStrUndoMoveLayer,
  kStrRedoMoveLayer,
  kStrUndoCopyLayer,
  kStrRedoCopyLayer,
  kStrUndoMovePage,
  kStrRedoMovePage,
  kStrUndoCopyPage,
  kStrRedoCopyPage,
  kStrOnlyOneItem = 1241,
};

}  // namespace lm::sheetdeck
