// The sequencer's codes, resource ids and host-kept record keys.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::sequencer {

inline constexpr uint32_t kOwner = FourCC("ActP");
inline constexpr int16_t kPaletteDialog = 100;

// Strings.
inline constexpr uint32_t kStrName = 1;
inline constexpr uint32_t kStrPalette = 100;
inline constexpr uint32_t kStrSaveTitle = 1213;
inline constexpr uint32_t kStrSaveOperation = 1214;
inline constexpr uint32_t kStrLoadTitle = 1215;
inline constexpr uint32_t kStrLoadOperation = 1216;
inline constexpr uint32_t kStrMenuItem = 1217;
inline constexpr uint32_t kStrStop = 1230;
inline constexpr uint32_t kStrContinue = 1231;
inline constexpr uint32_t kStrSaveChanges = 1240;
inline constexpr uint32_t kStrYes = 1241;
inline constexpr uint32_t kStrNo = 1242;
inline constexpr uint32_t kStrMenuHelp = 1249;
inline constexpr uint32_t kStrStandardSet = 1250;
inline constexpr uint32_t kStrNewSet = 1251;
inline constexpr uint32_t kStrNewSequence = 1252;
inline constexpr uint32_t kStrPathTooLong = 1253;

inline constexpr uint32_t kStrTitle = 1218;
inline constexpr uint32_t kStrNewSetName = 1254;
inline constexpr uint32_t kStrNewSequenceName = 1255;
inline constexpr uint32_t kStrBadSetName = 1256;
inline constexpr uint32_t kStrOk = 1257;
inline constexpr uint32_t kStrDialogTip = 1238;
inline constexpr uint32_t kStrEnableTip = 1239;
inline constexpr uint32_t kStrUndoSequence = 1245;
inline constexpr uint32_t kStrRedoSequence = 1246;
inline constexpr uint32_t kStrCancel = 1221;
inline constexpr uint32_t kStrDeleteQuestion = 1258;
inline constexpr uint32_t kStrClearAllQuestion = 1259;
inline constexpr uint32_t kStrRecordingOnQuestion = 1260;
inline constexpr uint32_t kStrInfoTitle = 1236;
inline constexpr uint32_t kStrMenuPlayOptions = 1261, kStrMenuInsertStop = 1262, kStrMenuInfo = 1263;
inline constexpr uint32_t kStrMenuDuplicate = 1264, kStrMenuClearAll = 1265, kStrMenuSave = 1266;
inline constexpr uint32_t kStrMenuLoad = 1267, kStrMenuButtonMode = 1268, kStrMenuTreeView = 1269;

// The OK and Cancel buttons of the module's dialogs.
inline constexpr int32_t kOkItem = 1, kCancelItem = 2;

// The palette's items.
inline constexpr int32_t kListItem = 110;
inline constexpr int32_t kPlayOptionsItem = 600, kUserOptionsItem = 601;
inline constexpr int32_t kNewSetButton = 120, kNewSequenceButton = 160, kRecordButton = 140;
inline constexpr int32_t kStopButton = 150, kPlayButton = 170, kTrashButton = 190, kMenuItem = 180;
inline constexpr int16_t kRowHeight = 18, kCellWidth = 205;
inline constexpr int16_t kMinimumWidth = 220, kMinimumHeight = 180;
// The host's "no" cursor, shown where dragged rows cannot go.
inline constexpr int32_t kNoCursor = 55;

// Menu items: (item number, host menu).
inline constexpr int32_t kItemPalettes = 1849, kPalettesMenu = 1250;
inline constexpr int32_t kItemCommands = 1848, kCommandsMenu = 1032;
inline constexpr uint32_t kMenuCommand = 11129;
inline constexpr uint32_t kToolStartedFlag = 0x10000000;

// Host-kept records under the module's code.
inline constexpr int32_t kWindowStateId = 100;
inline constexpr int32_t kMarkerBlockId = 100;
inline constexpr int32_t kOutlineBlockId = 110;
inline constexpr int32_t kRegistryBlockId = 120;
inline constexpr uint32_t kMarkerWord = 0x12031999;

// The Stop step.
inline constexpr uint32_t kStopActionId = 26319;
// An action the host never records twice in a row.
inline constexpr uint32_t kUnrepeatedActionId = 26012;
inline constexpr uint32_t kStopMarkerKey = 25116;
inline constexpr uint32_t kStopMessageKey = 28301;
inline constexpr uint32_t kStopContinueKey = 28302;
inline constexpr int32_t kStopMarker = 0x03012000;

// Set files.
inline constexpr const char* kSetExtension = "LMA";
inline constexpr const char* kSetFilter = "Sequence Set (*.LMA)";
inline constexpr uint32_t kSetFileType = FourCC("LMAC");
inline constexpr uint32_t kSetCreator = FourCC("QZX8");

// Statuses.
inline constexpr int32_t kNotFound = -1;
inline constexpr int32_t kNoMemory = -108;
inline constexpr int32_t kUserCancelled = -128;

}  // namespace lm::sequencer
