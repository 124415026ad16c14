// The layouts of the slicer's four dialogs and the ids of their controls.
// The layouts carry no texts: the dialogs take them from the message table.
#pragma once

#include <cstdint>

#include "sdk/dialog_template.h"

namespace lm::webcutter {

enum SlicerDialogId : int16_t {
  kExportDialogId = 16385,
  kPropertiesDialogId = 16386,
  kPrefsDialogId = 16387,
  kDividerDialogId = 16388,
};

enum SlicerItem : int16_t {
  // shared image options
  kItemImageFormat = 2049,
  kItemJpegQuality = 2050,
  kItemAntiAliasing = 2051,
  kItemFormatLabel = 24846,
  kItemQualityLabel = 24835,
  kItemAntiAliasingLabel = 24840,
  kItemGeneralGroup = 28928,
  kItemImageGroup = 20487,
  // preferences
  kItemTemplateLabel = 16403,
  kItemNameTemplate = 2069,
  kItemSplitLabel = 16416,
  kItemSplitPreference = 2070,
  // divider
  kItemPiecesGroup = 20500,
  kItemHorizontalLabel = 16405,
  kItemHorizontalPieces = 2079,
  kItemVerticalLabel = 16406,
  kItemVerticalPieces = 2080,
  // properties
  kItemChangeIndex = 16392,
  kItemNewIndex = 2059,
  kItemNamingGroup = 20489,
  kItemNameLabel = 16394,
  kItemSliceName = 2060,
  kItemAltLabel = 16395,
  kItemAltText = 2061,
  kItemTitleLabel = 16396,
  kItemImageTitle = 2062,
  kItemOptionsGroup = 20493,
  kItemModeLabel = 16398,
  kItemSettingMode = 2063,
  kItemSummaryFrame = 2064,
  kItemSummary1 = 2065,
  kItemSummary2 = 2066,
  kItemSummary3 = 2067,
  kItemOptimizedButton = 2068,
  kItemPrefsDefaults = 16399,
  // export options
  kItemReplaceExisting = 16389,
  kItemForceDefaults = 16390,
  kItemProduceHtml = 16407,
  kItemRenderEmpty = 16409,
  kItemUseSpacer = 16410,
  kItemSpacerName = 2053,
  kItemToSubfolder = 16411,
  kItemSubfolderName = 2054,
  kItemWriteEncoding = 16412,
  kItemTextEncoding = 2055,
};

const DialogTemplate& ExportDialogTemplate();
const DialogTemplate& PropertiesDialogTemplate();
const DialogTemplate& PrefsDialogTemplate();
const DialogTemplate& DividerDialogTemplate();

}  // namespace lm::webcutter
