#include "slicer_dialog_templates.h"

#include "exportkit/ex_dialog.h"

namespace lm::webcutter {
namespace {

using Kind = DialogItemKind;
using exportkit::kItemCancel;
using exportkit::kItemDefault;
using exportkit::kItemOk;
using exportkit::kItemSaveAsDefault;

constexpr int16_t I(int32_t id) { return int16_t(id); }

constexpr DialogItemTemplate kPrefsItems[] = {
    {Kind::kGroupBox, kItemGeneralGroup, ItemPlace(5, 5, 231, 62)},
    {Kind::kText, kItemTemplateLabel, ItemPlace(13, 22, 92, 16)},
    {Kind::kCombo, kItemNameTemplate, ItemPlace(108, 20, 120, 90)},
    {Kind::kText, kItemSplitLabel, ItemPlace(13, 44, 92, 16)},
    {Kind::kPopup, kItemSplitPreference, ItemPlace(108, 42, 120, 54)},
    {Kind::kGroupBox, kItemImageGroup, ItemPlace(5, 72, 231, 84)},
    {Kind::kText, kItemFormatLabel, ItemPlace(13, 90, 92, 16)},
    {Kind::kPopup, kItemImageFormat, ItemPlace(108, 88, 120, 54)},
    {Kind::kText, kItemQualityLabel, ItemPlace(13, 112, 92, 16)},
    {Kind::kPopup, kItemJpegQuality, ItemPlace(108, 110, 120, 72)},
    {Kind::kText, kItemAntiAliasingLabel, ItemPlace(13, 134, 92, 16)},
    {Kind::kPopup, kItemAntiAliasing, ItemPlace(108, 132, 120, 90)},
    {Kind::kCheckBox, I(kItemSaveAsDefault), ItemPlace(5, 162, 231, 16)},
    {Kind::kButton, I(kItemDefault), ItemPlace(5, 184, 50, 18)},
    {Kind::kButton, I(kItemCancel), ItemPlace(132, 184, 50, 18)},
    {Kind::kButton, I(kItemOk), ItemPlace(186, 184, 50, 18)},
};

constexpr DialogItemTemplate kDividerItems[] = {
    {Kind::kGroupBox, kItemPiecesGroup, ItemPlace(5, 5, 160, 62)},
    {Kind::kText, kItemHorizontalLabel, ItemPlace(13, 22, 80, 16)},
    {Kind::kCombo, kItemHorizontalPieces, ItemPlace(96, 20, 60, 120)},
    {Kind::kText, kItemVerticalLabel, ItemPlace(13, 44, 80, 16)},
    {Kind::kCombo, kItemVerticalPieces, ItemPlace(96, 42, 60, 120)},
    {Kind::kButton, I(kItemCancel), ItemPlace(56, 74, 50, 18)},
    {Kind::kButton, I(kItemOk), ItemPlace(110, 74, 50, 18)},
};

constexpr DialogItemTemplate kPropertiesItems[] = {
    {Kind::kCheckBox, kItemChangeIndex, ItemPlace(13, 8, 140, 16)},
    {Kind::kCombo, kItemNewIndex, ItemPlace(160, 6, 68, 120)},
    {Kind::kGroupBox, kItemNamingGroup, ItemPlace(5, 28, 231, 84)},
    {Kind::kText, kItemNameLabel, ItemPlace(13, 46, 92, 16)},
    {Kind::kCombo, kItemSliceName, ItemPlace(108, 44, 120, 120)},
    {Kind::kText, kItemAltLabel, ItemPlace(13, 68, 92, 16)},
    {Kind::kCombo, kItemAltText, ItemPlace(108, 66, 120, 40)},
    {Kind::kText, kItemTitleLabel, ItemPlace(13, 90, 92, 16)},
    {Kind::kCombo, kItemImageTitle, ItemPlace(108, 88, 120, 40)},
    {Kind::kGroupBox, kItemOptionsGroup, ItemPlace(5, 118, 231, 106)},
    {Kind::kText, kItemModeLabel, ItemPlace(13, 136, 92, 16)},
    {Kind::kPopup, kItemSettingMode, ItemPlace(108, 134, 120, 54)},
    {Kind::kText, kItemAntiAliasingLabel, ItemPlace(13, 158, 92, 16)},
    {Kind::kPopup, kItemAntiAliasing, ItemPlace(108, 156, 120, 90)},
    {Kind::kText, kItemFormatLabel, ItemPlace(13, 180, 92, 16)},
    {Kind::kPopup, kItemImageFormat, ItemPlace(108, 178, 120, 54)},
    {Kind::kText, kItemQualityLabel, ItemPlace(13, 202, 92, 16)},
    {Kind::kPopup, kItemJpegQuality, ItemPlace(108, 200, 120, 72)},
    {Kind::kUserDrawn, kItemSummaryFrame, ItemPlace(13, 178, 190, 40)},
    {Kind::kText, kItemSummary1, ItemPlace(17, 180, 182, 12)},
    {Kind::kText, kItemSummary2, ItemPlace(17, 192, 182, 12)},
    {Kind::kText, kItemSummary3, ItemPlace(17, 204, 182, 12)},
    {Kind::kButton, kItemOptimizedButton, ItemPlace(206, 188, 22, 18)},
    {Kind::kButton, kItemPrefsDefaults, ItemPlace(5, 230, 50, 18)},
    {Kind::kButton, I(kItemCancel), ItemPlace(132, 230, 50, 18)},
    {Kind::kButton, I(kItemOk), ItemPlace(186, 230, 50, 18)},
};

constexpr DialogItemTemplate kExportItems[] = {
    {Kind::kGroupBox, kItemGeneralGroup, ItemPlace(5, 5, 231, 48)},
    {Kind::kCheckBox, kItemReplaceExisting, ItemPlace(13, 20, 215, 14)},
    {Kind::kCheckBox, kItemForceDefaults, ItemPlace(13, 36, 215, 14)},
    {Kind::kGroupBox, kItemImageGroup, ItemPlace(5, 58, 231, 84)},
    {Kind::kText, kItemFormatLabel, ItemPlace(13, 76, 92, 16)},
    {Kind::kPopup, kItemImageFormat, ItemPlace(108, 74, 120, 54)},
    {Kind::kText, kItemQualityLabel, ItemPlace(13, 98, 92, 16)},
    {Kind::kPopup, kItemJpegQuality, ItemPlace(108, 96, 120, 72)},
    {Kind::kText, kItemAntiAliasingLabel, ItemPlace(13, 120, 92, 16)},
    {Kind::kPopup, kItemAntiAliasing, ItemPlace(108, 118, 120, 90)},
    {Kind::kCheckBox, kItemProduceHtml, ItemPlace(5, 148, 231, 14)},
    {Kind::kCheckBox, kItemRenderEmpty, ItemPlace(13, 166, 215, 14)},
    {Kind::kCheckBox, kItemUseSpacer, ItemPlace(13, 184, 92, 14)},
    {Kind::kCombo, kItemSpacerName, ItemPlace(108, 182, 120, 60)},
    {Kind::kCheckBox, kItemToSubfolder, ItemPlace(13, 202, 92, 14)},
    {Kind::kCombo, kItemSubfolderName, ItemPlace(108, 200, 120, 90)},
    {Kind::kCheckBox, kItemWriteEncoding, ItemPlace(13, 220, 92, 14)},
    {Kind::kPopup, kItemTextEncoding, ItemPlace(108, 218, 120, 40)},
    {Kind::kCheckBox, I(kItemSaveAsDefault), ItemPlace(5, 240, 231, 16)},
    {Kind::kButton, I(kItemDefault), ItemPlace(5, 262, 50, 18)},
    {Kind::kButton, I(kItemCancel), ItemPlace(132, 262, 50, 18)},
    {Kind::kButton, I(kItemOk), ItemPlace(186, 262, 50, 18)},
};

constexpr DialogTemplate kPrefs = {kPrefsDialogId, "", 241, 207, ResourceList(kPrefsItems), I(kItemOk), I(kItemCancel)};
constexpr DialogTemplate kDivider = {kDividerDialogId, "", 170, 97, ResourceList(kDividerItems), I(kItemOk),
                                     I(kItemCancel)};
constexpr DialogTemplate kProperties = {kPropertiesDialogId, "", 241, 253, ResourceList(kPropertiesItems), I(kItemOk),
                                        I(kItemCancel)};
constexpr DialogTemplate kExport = {kExportDialogId, "", 241, 285, ResourceList(kExportItems), I(kItemOk),
                                    I(kItemCancel)};

}  // namespace

const DialogTemplate& ExportDialogTemplate() { return kExport; }
const DialogTemplate& PropertiesDialogTemplate() { return kProperties; }
const DialogTemplate& PrefsDialogTemplate() { return kPrefs; }
const DialogTemplate& DividerDialogTemplate() { return kDivider; }

}  // namespace lm::webcutter
