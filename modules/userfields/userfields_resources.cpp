// The userfields module's resources: its tool-list entry, its texts and the
// Object Properties palette.
#include "define_dialog.h"
#include "modify_dialog.h"
#include "palette_editors.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "userfields_ids.h"

namespace {

using namespace lm::userfields;

constexpr lm::StringResource kStrings[] = {
    {1, "Object Properties"},
    {kStrPaletteTitle, "Object Properties"},
    {kStrDefineHint, "Double click to define properties."},
    {kStrDefineTitle, "Define Properties"},
    {5004, "Label:"},
    {5005, "Type:"},
    {5006, "Format:"},
    {5007, "Value:"},
    {5008, "Prompt:"},
    {5009, "Properties:"},
    {5010, "New"},
    {5011, "Delete"},
    {5012, "String"},
    {5013, "Number"},
    {5014, "Fixed List"},
    {5015, "Variable List"},
    {5016, "Boolean"},
    {5017, "Currency"},
    {5018, "Date"},
    {5019, "Label"},
    {5020, "Type"},
    {5021, "Format"},
    {5022, "Value"},
    {5023, "Prompt"},
    {kStrMenuItem, "Object Properties..."},
    {5025, "Whole"},
    {5026, "Whole w/ units"},
    {5027, "Decimal"},
    {5028, "Decimal w/ units"},
    {5029, "Fraction"},
    {5030, "Fraction w/ units"},
    {kStrUndoDefine, "Undo Define Properties"},
    {kStrRedoDefine, "Redo Define Properties"},
    {kStrUndoModify, "Undo Modify Property"},
    {kStrRedoModify, "Redo Modify Property"},
    {5035, "Sample:"},
    {5037, "Entry 1"},
    {5038, "Entry 2"},
    {kStrModifyTitle, "Modify Property"},
    {5040, "Monetary Sign Leads"},
    {5041, "Monetary Sign Follows"},
    {5042, "03/29/1999"},
    {5043, "29/03/1999"},
    {5044, "1999/03/29"},
    {5045, "3/29/99"},
    {5046, "29/3/99"},
    {5047, "99/3/29"},
    {5048, "Yes"},
    {5049, "No"},
    {5050, "100"},
    {5051, "100 3/15"},
    {5052, "100.15"},
    {5053, "sq ft"},
    {5054, "100.00"},
    {5055, "USD"},
    {5056, "03/29/1999"},
    {5057, "29/03/1999"},
    {5058, "1999/03/29"},
    {5059, "3/29/99"},
    {5060, "29/3/99"},
    {5061, "99/3/29"},
    {kStrMenuHelp, "Display Object Properties Palette"},
    {kStrDamagedList, "the stored properties of %s are damaged and are kept as they are"},
    {kStrChangeProperties, "change the properties"},
    {kStrPropertyMissing, "the property %s is missing on %d of the selected objects, which were left as they are"},
    {5101, "#ERROR: change declined "},
    {5102, "#ERROR: Letter expected"},
    {5103, "#ERROR: Number expected"},
    {5104, "#ERROR: String has too many characters"},
    {5105, "#ERROR: Currency sign should be first"},
    {5106, "#ERROR: Currency sign should follow"},
    {5107, "#ERROR: Invalid number"},
    {5108, "#ERROR: Zero ('0') cannot be the day's first character"},
    {5109, "#ERROR: Day is missing in the date"},
    {5110, "#ERROR: Day must contain numbers only"},
    {5111, "#ERROR: Day cannot be larger then 31"},
    {5112, "#ERROR: Not enough characters for the day"},
    {5113, "#ERROR: Undefined error while reading the day"},
    {5114, "#ERROR: Zero ('0') cannot be the month's first character"},
    {5115, "#ERROR: Month is missing in the date"},
    {5116, "#ERROR: Month must contain numbers only"},
    {5117, "#ERROR: Month cannot be larger then 12"},
    {5118, "#ERROR: Not enough characters for the month"},
    {5119, "#ERROR: Undefined error while reading the month"},
    {5120, "#ERROR: Zero ('0') cannot be the years' first character"},
    {5121, "#ERROR: Year is missing in the date"},
    {5122, "#ERROR: Year must contain numbers only"},
    {5123, "#ERROR: Year cannot excede 4 digits in full date, or 2 in short date"},
    {5124, "#ERROR: Not enough characters for the year"},
    {5125, "#ERROR: Undefined error while reading the year"},
    {5126, "#ERROR: Monetary sign is missing"},
    {5127, "#ERROR: Monetary sign differs from the default sign"},
    {5128, "#ERROR: Unit differs from the default unit"},
    {5129, "#ERROR: Unit is missing"},
    {5130, "#ERROR: Unit need not be entered in this format"},
    {5131, "#ERROR: Whole number expected"},
    {5132, "#ERROR: Decimal number expected"},
    {5133, "#ERROR: Fractional number expected"},
    {5134, "#ERROR: Invalid number"},
};

constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {lm::DialogItemKind::kDrawnList, kPaletteListItem, lm::ItemPlace(10, 2, 216, 178)},
    {lm::DialogItemKind::kEdit, kTextEditor, lm::ItemPlace(100, 100, 50, 50)},
    {lm::DialogItemKind::kPopup, kPopupEditor, lm::ItemPlace(100, 100, 50, 50)},
    {lm::DialogItemKind::kCombo, kComboEditor, lm::ItemPlace(100, 100, 50, 50)},
};
constexpr lm::DialogTemplate kPaletteTemplate = {
    kPaletteDialog, "Object Properties", 236, 180, lm::ResourceList(kPaletteItems), 0, 0};

constexpr lm::DialogItemTemplate kModifyItems[] = {
    {lm::DialogItemKind::kPopup, kModifyLabelPopup, lm::ItemPlace(5, 5, 150, 18)},
    {lm::DialogItemKind::kEdit, kModifyTextEditor, lm::ItemPlace(5, 27, 150, 18)},
    {lm::DialogItemKind::kPopup, kModifyPopupEditor, lm::ItemPlace(5, 27, 150, 18)},
    {lm::DialogItemKind::kCombo, kModifyComboEditor, lm::ItemPlace(5, 27, 150, 18)},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(51, 57, 50, 18), "Cancel"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(105, 57, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kModifyTemplate = {kModifyDialog, "Modify Property", 160, 80,
                                                lm::ResourceList(kModifyItems)};

using lm::DialogItemKind;
using lm::ItemPlace;
constexpr lm::DialogItemTemplate kDefineItems[] = {
    {DialogItemKind::kText, kLabelTitle, ItemPlace(5, 5, 60, 16), "Label:"},
    {DialogItemKind::kEdit, kLabelField, ItemPlace(68, 5, 248, 18)},
    {DialogItemKind::kText, kTypeTitle, ItemPlace(5, 27, 60, 16), "Type:"},
    {DialogItemKind::kPopup, kTypePopup, ItemPlace(68, 27, 248, 18)},
    {DialogItemKind::kText, kFormatTitle, ItemPlace(5, 49, 60, 16), "Format:"},
    {DialogItemKind::kEdit, kFormatField, ItemPlace(68, 49, 248, 18)},
    {DialogItemKind::kPopup, kNumberFormatPopup, ItemPlace(68, 49, 248, 18)},
    {DialogItemKind::kPopup, kCurrencyFormatPopup, ItemPlace(68, 49, 248, 18)},
    {DialogItemKind::kPopup, kDateFormatPopup, ItemPlace(68, 49, 248, 18)},
    {DialogItemKind::kText, kValueTitle, ItemPlace(5, 71, 60, 16), "Value:"},
    {DialogItemKind::kEdit, kValueField, ItemPlace(68, 71, 248, 18)},
    {DialogItemKind::kPopup, kValuePopup, ItemPlace(68, 71, 248, 18)},
    {DialogItemKind::kText, kSampleTitle, ItemPlace(5, 93, 60, 16), "Sample:"},
    {DialogItemKind::kText, kSampleText, ItemPlace(68, 93, 248, 18)},
    {DialogItemKind::kText, kPromptTitle, ItemPlace(5, 115, 60, 16), "Prompt:"},
    {DialogItemKind::kEdit, kPromptField, ItemPlace(68, 115, 248, 54)},
    {DialogItemKind::kText, kPropertiesTitle, ItemPlace(5, 173, 60, 16), "Properties:"},
    {DialogItemKind::kDrawnList, kPropertyRows, ItemPlace(5, 193, 311, 192)},
    {DialogItemKind::kButton, kNewButton, ItemPlace(5, 397, 50, 18), "New"},
    {DialogItemKind::kButton, kDeleteButton, ItemPlace(59, 397, 50, 18), "Delete"},
    {DialogItemKind::kButton, 2, ItemPlace(212, 397, 50, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(266, 397, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kDefineTemplate = {kDefineDialog, "", 321, 420, lm::ResourceList(kDefineItems)};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kDefineTemplate),
    lm::DialogBlob(kPaletteTemplate),
    lm::DialogBlob(kModifyTemplate),
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
