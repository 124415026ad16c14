// The Find module's resources: its tool-list entry, its texts and the
// dialogs of the Find palette (frame, Text and Objects pages, control bar
// and options panel) and the pictures of the object-type chooser.
#include "find_ids.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

#include "find_pictures.inc"

namespace {

using lm::ItemPlace;
using Kind = lm::DialogItemKind;
using namespace lm::find;

constexpr lm::StringResource kStrings[] = {
    {1, "Find"},
    {100, "Find..."},
    {101, "&Find...\tCtrl+Shift+A"},
    {kStrFindTitle, "Find"},
    {kStrTextTab, "Text"},
    {kStrObjectsTab, "Objects"},
    {kStrTextSpecReset, "The Find criteria kept in this document were damaged; they are reset."},
    {kStrObjectListReset, "The object criteria kept in this document were damaged; they are reset."},
    {2000, "Show/Hide Find Options"},
    {2001, "Find Font"},
    {2002, "Change Font"},
    {2003, "Find Type Size"},
    {2004, "Change Type Size"},
    {2005, "Bold style"},
    {2006, "Italic style"},
    {2007, "Underline style"},
    {2008, "Outline style"},
    {2009, "Strikethrough style"},
    {2010, "Shadow style"},
    {2011, "Object Type palette"},
    {2012, "Strokes palette"},
    {2013, "Fill Inks palette"},
    {2014, "Pen Inks palette"},
    {16206, "Find in progress"},
    {kStrReplaceInProgress, "Replace in progress"},
    {kStrTextClosed, "The text being changed was closed; Change all stopped."},
    {kStrUndoFindChange, "Undo Find Change"},
    {kStrUndoFindChange + 1, "Redo Find Change"},
    {16230, "No object with specified attribute(s) found."},
    {16231, "No attribute specified."},
    {16250, "No object with specified attribute(s) added to selection."},
    {16252, "No"},
    {kStrTabCharacter, "Tab Character"},
    {kStrTabCharacter + 1, "Paragraph Mark"},
    {kStrTabCharacter + 2, "Soft Line Break"},
    {kStrTabCharacter + 3, "Soft Hyphenation"},
    {kStrTabCharacter + 4, "^ Sign"},
};

// The frame holds the tabs; the pages, the control bar and the options
// panel are dialogs of their own shown inside it.
constexpr lm::DialogItemTemplate kFrameItems[] = {
    {Kind::kTab, kItemTabs, ItemPlace(0, 0, 180, 20)},
};
constexpr lm::DialogTemplate kFrame = {kFrameDialog, "Find", 180, 277, lm::ResourceList(kFrameItems), 0, 0};

constexpr lm::DialogItemTemplate kTextPageItems[] = {
    {Kind::kText, 1019, ItemPlace(4, 5, 60, 15), "Find:"},
    {Kind::kEdit, kItemFindText, ItemPlace(2, 20, 155, 18)},
    {Kind::kButton, kItemFindSpecial, ItemPlace(159, 20, 15, 18), "^"},
    {Kind::kCheckBox, kItemWholeWord, ItemPlace(4, 45, 80, 15), "Whole Word"},
    {Kind::kCheckBox, kItemMatchCase, ItemPlace(95, 45, 75, 15), "Match Case"},
    {Kind::kText, 1024, ItemPlace(4, 100, 145, 15), "Change To:"},
    {Kind::kEdit, kItemChangeText, ItemPlace(2, 115, 155, 12)},
    {Kind::kButton, kItemChangeSpecial, ItemPlace(159, 115, 15, 18), "^"},
};
constexpr lm::DialogTemplate kTextPage = {kTextPageDialog, "", 181, 225, lm::ResourceList(kTextPageItems), 0, 0};

constexpr lm::DialogItemTemplate kObjectsPageItems[] = {
    {Kind::kText, 1041, ItemPlace(2, 2, 60, 15), "Find what?"},
    {Kind::kCheckBox, 1030, ItemPlace(2, 23, 48, 13), "Type:"},
    {Kind::kUserDrawn, 1031, ItemPlace(55, 19, 24, 24), "-+2011"},
    {Kind::kCheckBox, 1036, ItemPlace(2, 50, 50, 13), "Stroke:"},
    {Kind::kPopup, 1037, ItemPlace(54, 46, 25, 20), "-+2012"},
    {Kind::kCheckBox, 1032, ItemPlace(94, 23, 38, 13), "Fill:"},
    {Kind::kPopup, 1033, ItemPlace(135, 19, 25, 20), "-+2013"},
    {Kind::kCheckBox, 1034, ItemPlace(94, 50, 38, 13), "Pen:"},
    {Kind::kPopup, 1035, ItemPlace(135, 46, 25, 20), "-+2014"},
    {Kind::kGroupBox, 1026, ItemPlace(90, 5, 82, 64), " Ink "},
    {Kind::kCheckBox, 1038, ItemPlace(2, 77, 86, 13), "Object name:"},
    {Kind::kEdit, 1039, ItemPlace(2, 93, 100, 18)},
    {Kind::kCheckBox, 1057, ItemPlace(110, 77, 70, 13), "Object #:"},
    {Kind::kEdit, 1058, ItemPlace(110, 93, 60, 18)},
    {Kind::kCheckBox, 1054, ItemPlace(2, 116, 116, 13), "Quorvane"},
    {Kind::kCheckBox, 1055, ItemPlace(2, 134, 106, 13), "Auravex"},
    {Kind::kCheckBox, 1056, ItemPlace(2, 152, 86, 13), "Lens Objects"},
    {Kind::kCheckBox, kItemAllLayers, ItemPlace(2, 170, 153, 13), "Search all visible layers"},
    {Kind::kCheckBox, 1051, ItemPlace(2, 188, 100, 13), "Add to selection"},
    {Kind::kCheckBox, 1059, ItemPlace(2, 206, 175, 13), "Use Selected Object's Attributes"},
};
constexpr lm::DialogTemplate kObjectsPage = {
    kObjectsPageDialog, "", 181, 225, lm::ResourceList(kObjectsPageItems), 0, 0};

constexpr lm::DialogItemTemplate kControlBarItems[] = {
    {Kind::kCheckBox, kItemOptions, ItemPlace(0, 2, 18, 18), "-+2000"},
    {Kind::kButton, kItemChange, ItemPlace(22, 5, 46, 18), "Change"},
    {Kind::kButton, kItemChangeAll, ItemPlace(71, 5, 58, 18), "Change all"},
    {Kind::kButton, kItemFind, ItemPlace(130, 5, 50, 18), "Find"},
    {Kind::kButton, kItemSelect, ItemPlace(124, 5, 56, 18), "Select"},
    {Kind::kButton, kItemNextPage, ItemPlace(56, 5, 63, 18), "Next Page"},
};
constexpr lm::DialogTemplate kControlBar = {kControlBarDialog, "", 181, 25, lm::ResourceList(kControlBarItems), 0, 0};

constexpr lm::DialogItemTemplate kOptionsItems[] = {
    {Kind::kDrawnList, kItemCriteriaList, ItemPlace(2, 2, 177, 112)},
    {Kind::kButton, kItemOr, ItemPlace(0, 120, 56, 18), "Or"},
    {Kind::kButton, kItemCopy, ItemPlace(61, 120, 56, 18), "Copy"},
    {Kind::kButton, kItemClear, ItemPlace(122, 120, 56, 18), "Clear"},
    // The labels end where the font fields under them start.
    {Kind::kText, kItemFindAttributesLabel, ItemPlace(2, 2, 100, 16), "Find Attributes:"},
    {Kind::kCombo, kItemFindFont, ItemPlace(2, 18, 177, 18), "-+2001"},
    {Kind::kCombo, kItemFindSize, ItemPlace(2, 38, 55, 18), "-+2003"},
    {Kind::kCheckBox, kItemFindStyles + 0, ItemPlace(60, 38, 20, 18), "B-+2005"},
    {Kind::kCheckBox, kItemFindStyles + 1, ItemPlace(80, 38, 20, 18), "I-+2006"},
    {Kind::kCheckBox, kItemFindStyles + 2, ItemPlace(100, 38, 20, 18), "U-+2007"},
    {Kind::kCheckBox, kItemFindStyles + 3, ItemPlace(120, 38, 20, 18), "O-+2008"},
    {Kind::kCheckBox, kItemFindStyles + 4, ItemPlace(140, 38, 20, 18), "S-+2009"},
    {Kind::kCheckBox, kItemFindStyles + 5, ItemPlace(160, 38, 20, 18), "W-+2010"},
    {Kind::kText, kItemChangeAttributesLabel, ItemPlace(2, 61, 120, 16), "Change Attributes To:"},
    {Kind::kCombo, kItemChangeFont, ItemPlace(2, 77, 177, 18), "-+2002"},
    {Kind::kCombo, kItemChangeSize, ItemPlace(2, 97, 55, 18), "-+2004"},
    {Kind::kCheckBox, kItemChangeStyles + 0, ItemPlace(60, 97, 20, 18), "B-+2005"},
    {Kind::kCheckBox, kItemChangeStyles + 1, ItemPlace(80, 97, 20, 18), "I-+2006"},
    {Kind::kCheckBox, kItemChangeStyles + 2, ItemPlace(100, 97, 20, 18), "U-+2007"},
    {Kind::kCheckBox, kItemChangeStyles + 3, ItemPlace(120, 97, 20, 18), "O-+2008"},
    {Kind::kCheckBox, kItemChangeStyles + 4, ItemPlace(140, 97, 20, 18), "S-+2009"},
    {Kind::kCheckBox, kItemChangeStyles + 5, ItemPlace(160, 97, 20, 18), "W-+2010"},
};
constexpr lm::DialogTemplate kOptions = {kOptionsDialog, "", 181, 139, lm::ResourceList(kOptionsItems), 0, 0};

constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kFrame),       lm::DialogBlob(kTextPage),
                                       lm::DialogBlob(kObjectsPage), lm::DialogBlob(kControlBar),
                                       lm::DialogBlob(kOptions),     LUMARO_FIND_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
