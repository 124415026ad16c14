// The wizard module's resource ids, dialog items, commands and buffer sizes.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::guidedsteps {

inline constexpr uint32_t kOwner = FourCC("HWiz");

// Commands and the host menu they go to.
inline constexpr int32_t kFileMenu = 1024;
inline constexpr int32_t kSelectionCommand = 7;
inline constexpr int32_t kSaveToWebCommand = 2499;
inline constexpr uint32_t kSaveToWebCommandId = 18050;

// Strings.
inline constexpr int32_t kStrWizardsFolder = 2001;
inline constexpr int32_t kStrUnableToFindFormat = 2002;
inline constexpr int32_t kStrStartScript = 2003;
inline constexpr int32_t kStrSaveToWeb = 2004;
inline constexpr int32_t kStrWebWizard = 2005;
inline constexpr int32_t kStrUnableToFind = 2006;
inline constexpr int32_t kStrChoosePage = 2007;
inline constexpr int32_t kStrChooseFolder = 2009;
inline constexpr int32_t kStrNoSeriesName = 2010;
inline constexpr int32_t kStrNoSelection = 2011;
inline constexpr int32_t kStrSaveToWebHelp = 2013;
inline constexpr int32_t kStrCannotInsert = 2014;
inline constexpr int32_t kStrWizards = 2015;

// The wizard dialog and its items.
inline constexpr int16_t kWizardDialog = 100;
inline constexpr int32_t kItemNext = 1;
inline constexpr int32_t kItemCancel = 2;
inline constexpr int32_t kItemBack = 101;
inline constexpr int32_t kItemFinish = 103;
inline constexpr int32_t kItemInstruction = 104;
inline constexpr int32_t kItemPicture = 105;
inline constexpr int32_t kFirstBranchButton = 200;
inline constexpr int32_t kFirstItemId = 300;
inline constexpr int32_t kFirstPushButton = 1599;
inline constexpr int32_t kLastPushButton = 1629;

// The selection dialog.
inline constexpr int16_t kSelectionDialog = 101;
inline constexpr int32_t kItemWizardList = 100;
inline constexpr int32_t kItemWizardInfo = 101;

// Layout, in dialog pixels.
inline constexpr int16_t kItemColumn = 205;
inline constexpr int16_t kRightEdge = 420;
inline constexpr int16_t kBranchWidth = 215;

// Buffers, terminator included.
inline constexpr int kNameSize = 128;
inline constexpr int kTitleSize = 128;
inline constexpr int kTextSize = 512;
inline constexpr int kCountSize = 5;
inline constexpr int kScriptNameSize = 50;
inline constexpr int kSectionSize = 1024;
inline constexpr int kPathSize = 260;
inline constexpr int kFolderNameSize = 28;
inline constexpr int kPopupChoiceSize = 128;
inline constexpr int kInfoSize = 511;

}  // namespace lm::guidedsteps
