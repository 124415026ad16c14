// The type module's resources: its tool-list entry, texts and the
// accelerator tables of its commands.
#include "fontstyler_ids.h"
#include "palettekit/bitmaps.h"
#include "paragraph_icon.h"
#include "platform/windows_types.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"
#include "tab_kind_pictures.h"

#include "type_pictures.inc"

namespace {

using namespace lm::fontstyler;

constexpr lm::StringResource kStrings[] = {
    {kStrTextRuler, "Show Text Ruler\tCtrl+Alt+T"},
    {kStrTypeDialog, "&Type...\tCtrl+T"},
    {kStrVerticalRuler, "Show Vertical Text Ruler\tCtrl+Alt+W"},
    {kStrHideTextRuler, "Hide Text Ruler\tCtrl+Alt+T"},
    {kStrHideVerticalRuler, "Hide Vertical Text Ruler\tCtrl+Atl+W"},
    {kStrTighten, "&Tighten Fine Kerning\tAlt+Shift+Ctrl+Left Arrow"},
    {kStrLoosen, "L&oosen Fine Kerning\tAlt+Shift+Ctrl+Right Arrow"},
    {kStrConfigure, "&Configure Fine Kerning..."},
    {kStrKerningTitle, "Kerning Specifications"},
    {kStrUndoTighten, "Undo Tighten fine kerning"},
    {kStrRedoTighten, "Redo Tighten fine kerning"},
    {kStrUndoLoosen, "Undo Loosen fine kerning"},
    {kStrRedoLoosen, "Redo Loosen fine kerning"},
    {kStrUndoApplyType, "Undo Apply Type Options"},
    {kStrUndoApplyColor, "Undo Apply Color Attributes"},
    {kStrRedoApplyColor, "Redo Apply Color Attributes"},
    {kStrRedoApplyType, "Redo Apply Type Options"},
    {kStrUndoTabSettings, "Undo Modify Tab Settings"},
    {kStrRedoTabSettings, "Redo Modify Tab Settings"},
    {kStrTabsTitle, "Tabs"},
    {4053, "in."},
    {kStrTabKindFirst, "Left Tab"},
    {kStrTabKindFirst + 1, "Center Tab"},
    {kStrTabKindFirst + 2, "Right Tab"},
    {kStrTabKindFirst + 3, "Decimal Tab"},
    {kStrTabKindFirst + 4, "Comma Tab"},
    {2323, "Tab kind"},
    {kStrAutoLeading, "auto"},
    {kStrStoredRecordRefused, "The stored type settings are not in the form this version reads; they were not used."},
    {kStrDialogTitle, "Type"},
    {kStrCircularStyles, "Circular Styles are not Allowed"},
    {kStrStyleFileType, "Type Style (*.STY)"},
    {kStrNotAStyleFile, " is not a type style file."},
    // The texts of type descriptions.
    {19301, "Justification: "},
    {19302, " Many different"},
    {19303, "Left"},
    {19304, "Right"},
    {19305, "Center"},
    {19306, "Full"},
    {19307, "Line Spacing: "},
    {19308, "Percentage = "},
    {19309, "Fixed = "},
    {19310, " Pt"},
    {19311, "Before Paragraph Spacing: "},
    {19312, "After Paragraph Spacing: "},
    {19313, "Minimum Width of Lines: "},
    {19314, "Justify last line within: "},
    {19315, "Hyphenation: "},
    {19316, "on"},
    {19317, "off"},
    {19318, "Skip Caps: "},
    {19319, "Hyphen min letters after word start: "},
    {19320, "Hyphen min letters before word end: "},
    {19321, "Smallest word to Hyphen: "},
    {19322, "Max number of Consecutive Lines to Hyphen: "},
    {19323, "DropCaps: "},
    {19324, " lines "},
    {19325, " char"},
    {19326, " chars"},
    {19327, "Left Margin: "},
    {19328, "none"},
    {19329, "set"},
    {19330, "Right Margin: "},
    {19331, "First Line Indent: "},
    {19332, "Object Wrap Margin: "},
    {19333, "Minimum Letter Spacing: "},
    {19334, "Desired Letter Spacing: "},
    {19335, "Maximum Letter Spacing: "},
    {19336, "Minimum Word Spacing: "},
    {19337, "Desired Word Spacing: "},
    {19338, "Maximum Word Spacing: "},
    {19339, "Widow Lines: "},
    {19340, " line"},
    {19341, "Orphan Lines: "},
    {19342, "Keep Paragraph Together: "},
    {19343, "Keep Paragraph with next: "},
    {19344, " Many different Tabs Set"},
    {19345, "Tabs Set"},
    {19346, "Tabs Not Set"},
    {19347, "Font: "},
    {19348, "Size: "},
    {19349, "Style: "},
    {19350, " Some Bold"},
    {19351, " Bold"},
    {19352, " -Bold"},
    {19353, " Some Italic"},
    {19354, " Italic"},
    {19355, " -Italic"},
    {19356, " Some Underline"},
    {19357, " Underline"},
    {19358, " -Underline"},
    {19359, " Some Outline"},
    {19360, " Outline"},
    {19361, " -Outline"},
    {19362, " Some Shadow"},
    {19363, " Shadow"},
    {19364, " -Shadow"},
    {19365, " Some StrikeOut"},
    {19366, " StrikeOut"},
    {19367, " -StrikeOut"},
    {19368, " Plain"},
    {19369, "Case: "},
    {19370, "All Caps"},
    {19371, "All Lower"},
    {19372, "Title"},
    {19373, "Small Caps"},
    {19374, "Normal"},
    {19375, "Kerning: Many different"},
    {19376, "Kerning: "},
    {19377, "Tight "},
    {19378, "Loose "},
    {19379, "Baseline: Many different"},
    {19380, "Baseline: Normal"},
    {19381, "SubScript "},
    {19382, "SuperScript "},
    {19383, " Point"},
    {19384, "Scaled: Many different"},
    {19385, "Scaled "},
    {19386, "Scaled: 100%"},
    {19387, "ScaledX "},
    {19388, "ScaledY "},
    {19389, "Many different Fills Set"},
    {19390, "Fill Not Set"},
    {19391, "Fill Set"},
    {19392, "Many different Frames Set"},
    {19393, "Frame Not Set"},
    {19394, "Frame Set"},
    {19395, "Many different FontLocks Set"},
    {19396, "Font Locked"},
    {19397, "Font Unlocked"},
    {19398, "Many different SizeLocks Set"},
    {19401, "Size Locked"},
    {19402, "Size Unlocked"},
    {19403, "Many different StyleLocks Set"},
    {19404, "Style Locked"},
    {19405, "Style Unlocked"},
    {19406, "Style: None"},
    {19407, "Multiple Styles in Selection"},
    {19408, "is: "},
    {kStrCreateStyleTitle, "Create Type Style"},
    {kStrDeleteStyleTitle, "Delete Type Style"},
    {kStrReplaceStyleTitle, "Replace Style"},
    {kStrInvalidNameTitle, "Invalid Style Name"},
    {kStrUndoDeleteStyle, "Undo Delete Style"},
    {kStrRedoDeleteStyle, "Redo Delete Style"},
    {kStrTabHyphens, "Hyphens"},
    {kStrTabSpacing, "Spacing"},
    {kStrTabStyles, "Styles"},
    {kStrTabCharacter, "Character"},
    {kStrTabParagraph, "Paragraph"},
    {kStrTabIndent, "Indent "},
    {kStrNoStyle, "None"},
    {1037, "6"},
    {1038, "8"},
    {1039, "9"},
    {1040, "10"},
    {1041, "12"},
    {1042, "14"},
    {1043, "18"},
    {1044, "24"},
    {1045, "36"},
    {1046, "48"},
    {1047, "72"},
    {1057, "Normal"},
    {1058, "Upper"},
    {1059, "Lower"},
    {1060, "Title"},
    {1061, "Small Caps"},
    {1062, "Normal"},
    {1063, "Superscript"},
    {1064, "Subscript"},
    {1065, "Normal"},
    {1066, "Tighten"},
    {1067, "Loosen"},
    {1068, "Percentage"},
    {1069, "Points"},
    {1070, "%"},
    {1071, "pt"},
    {15000, "Lock/Unlock font"},
    {15001, "Lock/Unlock size"},
    {15002, "Lock/Unlock style"},
    {15003, "Plain style"},
    {15004, "Bold style"},
    {15005, "Italic style"},
    {15006, "Underline style"},
    {15007, "Outline style"},
    {15008, "Shadow style"},
    {15009, "Strikethrough style"},
    {15010, "Left alignment"},
    {15011, "Center alignment"},
    {15012, "Right alignment"},
    {15013, "Justified alignment"},
    {15014, "Character Styles"},
    {15015, "Paragraph Styles"},
    {15016, "Save and Load Styles"},
    {kStrHelpTypeDialog, "Bring up the fontstylers palette"},
    {kStrHelpTighten, "Tighten fine kerning"},
    {kStrHelpLoosen, "Loosen fine kerning"},
    {kStrHelpConfigure, "Configure fine kerning"},
    {kStrHelpTextRuler, "Show Or Hide Text Ruler"},
    {kStrHelpVerticalRuler, "Display ruler for vertical text objects"},
    {kStrStylePopupTip, "Current Type Style"},
    {19424, "Load style..."},
    {19425, "Save style..."},
};

constexpr uint16_t kCtrl = lm::kModifierControl;
constexpr uint16_t kAlt = lm::kModifierAlt;
constexpr uint16_t kShift = lm::kModifierShift;
constexpr lm::AcceleratorEntry kTypeKeys[] = {{'T', kCtrl, kCmdTypeDialog}};
constexpr lm::AcceleratorEntry kTightenKeys[] = {{platform::VK_LEFT, kAlt | kShift | kCtrl, kCmdTighten}};
constexpr lm::AcceleratorEntry kLoosenKeys[] = {{platform::VK_RIGHT, kAlt | kShift | kCtrl, kCmdLoosen}};
constexpr lm::AcceleratorEntry kRulerKeys[] = {{'T', kCtrl | kAlt, kCmdTextRuler}};
constexpr lm::AcceleratorEntry kVerticalRulerKeys[] = {{'W', kCtrl | kAlt, kCmdVerticalRuler}};

using lm::DialogItemKind;
using lm::ItemPlace;

// The Type palette: the mode and justification toolbars; in font mode the
// font and size combos, the style buttons, the leading and kerning fields,
// in style mode the style lists; the colour and tab toolbars.
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kToolbar, 2306, ItemPlace(2, 2, 34, 18)},
    {DialogItemKind::kToolbar, 2304, ItemPlace(36, 2, 100, 18)},
    // Style mode, in place of the font controls: the paragraph and the
    // character style lists.
    {DialogItemKind::kText, 1138, ItemPlace(140, 4, 10, 16), "\xB6"},
    {DialogItemKind::kPopup, 1139, ItemPlace(152, 2, 126, 16)},
    {DialogItemKind::kText, 1140, ItemPlace(282, 3, 10, 16), "C"},
    {DialogItemKind::kPopup, 1141, ItemPlace(294, 2, 126, 16)},
    {DialogItemKind::kCombo, 1117, ItemPlace(140, 2, 110, 18)},
    {DialogItemKind::kCombo, 1118, ItemPlace(252, 2, 50, 18)},
    {DialogItemKind::kToolbar, 2300, ItemPlace(304, 2, 186, 18)},
    {DialogItemKind::kEdit, 1131, ItemPlace(492, 2, 50, 18)},
    {DialogItemKind::kEdit, 1132, ItemPlace(546, 2, 42, 18)},
    {DialogItemKind::kToolbar, 2302, ItemPlace(592, 2, 150, 18)},
    // A sunken divider before the tab kind menu's button and the selected
    // tab stop's position.
    {DialogItemKind::kText, 1207, ItemPlace(743, 2, 2, 18)},
    {DialogItemKind::kToolbar, 2321, ItemPlace(746, 2, 100, 18)},
    // The text ruler along the lower edge.
    {DialogItemKind::kUserDrawn, 1205, ItemPlace(0, 20, 760, 16)},
};
// As high as the band it docks into over the document view.
constexpr lm::DialogTemplate kPalette = {9998, "", 850, 36, lm::ResourceList(kPaletteItems), 0, 0};

// The vertical text ruler: a narrow window beside the document.
constexpr lm::DialogItemTemplate kVerticalRulerItems[] = {
    {DialogItemKind::kUserDrawn, 1206, ItemPlace(0, 19, 15, 499)},
};
constexpr lm::DialogTemplate kVerticalRuler = {3003, "", 16, 518, lm::ResourceList(kVerticalRulerItems), 0, 0};

// Tabs: one tab stop's kind, position and leader character.
constexpr lm::DialogItemTemplate kTabItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(8, 6, 70, 12), "Type of Tab"},
    {DialogItemKind::kRadio, 2210, ItemPlace(10, 20, 60, 12), "Left"},
    {DialogItemKind::kRadio, 2211, ItemPlace(10, 34, 60, 12), "Center"},
    {DialogItemKind::kRadio, 2212, ItemPlace(10, 48, 60, 13), "Right"},
    {DialogItemKind::kRadio, 2213, ItemPlace(10, 62, 60, 12), "Decimal"},
    {DialogItemKind::kRadio, 2214, ItemPlace(10, 76, 60, 12), "Comma"},
    {DialogItemKind::kText, -1, ItemPlace(90, 6, 60, 12), "Tab Position: "},
    {DialogItemKind::kEdit, 2220, ItemPlace(90, 20, 56, 18)},
    {DialogItemKind::kText, 2221, ItemPlace(150, 22, 10, 13), "in."},
    {DialogItemKind::kText, -1, ItemPlace(90, 44, 60, 12), "Leader "},
    {DialogItemKind::kText, -1, ItemPlace(90, 56, 60, 12), "Character: "},
    {DialogItemKind::kEdit, 2222, ItemPlace(150, 54, 26, 18)},
    {DialogItemKind::kButton, 2224, ItemPlace(10, 96, 50, 16), "Delete"},
    {DialogItemKind::kButton, 2, ItemPlace(70, 96, 50, 16), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(130, 96, 50, 16), "OK"},
};
constexpr lm::DialogTemplate kTabs = {3002, "Tabs", 190, 118, lm::ResourceList(kTabItems)};

// Kerning Specifications: the fine-kerning step in points.
constexpr lm::DialogItemTemplate kKerningItems[] = {
    {DialogItemKind::kText, 10, ItemPlace(10, 12, 102, 13), "Kerning amount:"},
    {DialogItemKind::kEdit, kItemKerningAmount, ItemPlace(113, 10, 50, 14)},
    {DialogItemKind::kText, 11, ItemPlace(167, 12, 20, 13), "pts"},
    {DialogItemKind::kButton, 1, ItemPlace(30, 34, 50, 16), "OK"},
    {DialogItemKind::kButton, 2, ItemPlace(90, 34, 50, 16), "Cancel"},
};
constexpr lm::DialogTemplate kKerning = {kKerningDialog, "", 189, 58, lm::ResourceList(kKerningItems)};

// The Type dialog: a frame holding the page tabs, one pane per page (only
// the current one shown) and the style strip under them.
using Kind = DialogItemKind;
constexpr lm::DialogItemTemplate kDialogFrameItems[] = {
    {Kind::kTab, kItemDialogTabs, ItemPlace(0, 0, 180, 20)},
};
constexpr lm::DialogTemplate kDialogFrame = {
    kTypeDialogFrame, "Type", 180, 301, lm::ResourceList(kDialogFrameItems), 0, 0};

constexpr lm::DialogItemTemplate kCharacterItems[] = {
    {Kind::kText, 2101, ItemPlace(4, 6, 33, 12), "Name"},
    {Kind::kCombo, 200, ItemPlace(38, 4, 108, 16)},
    {Kind::kCheckBox, 216, ItemPlace(150, 4, 26, 16), "Lock-+15000"},
    {Kind::kCheckBox, 219, ItemPlace(150, 20, 26, 16), "Vert"},
    {Kind::kText, 2102, ItemPlace(4, 38, 30, 12), "Size"},
    {Kind::kCombo, 201, ItemPlace(36, 36, 60, 16)},
    {Kind::kText, 2103, ItemPlace(98, 38, 14, 13), "pt"},
    {Kind::kCheckBox, 218, ItemPlace(150, 36, 26, 16), "Lock-+15001"},
    {Kind::kCheckBox, 202, ItemPlace(4, 56, 20, 16), "P-+15003"},
    {Kind::kCheckBox, 203, ItemPlace(25, 56, 20, 16), "B-+15004"},
    {Kind::kCheckBox, 204, ItemPlace(46, 56, 20, 16), "I-+15005"},
    {Kind::kCheckBox, 205, ItemPlace(67, 56, 20, 16), "U-+15006"},
    {Kind::kCheckBox, 206, ItemPlace(88, 56, 20, 16), "O-+15007"},
    {Kind::kCheckBox, 207, ItemPlace(109, 56, 20, 16), "S-+15008"},
    {Kind::kCheckBox, 208, ItemPlace(130, 56, 20, 16), "K-+15009"},
    {Kind::kCheckBox, 217, ItemPlace(150, 56, 26, 16), "Lock-+15002"},
    {Kind::kText, 2104, ItemPlace(4, 78, 40, 12), "Case"},
    {Kind::kPopup, 209, ItemPlace(46, 76, 80, 16)},
    {Kind::kText, 2105, ItemPlace(4, 98, 48, 12), "Baseline"},
    {Kind::kPopup, 210, ItemPlace(53, 96, 63, 16)},
    {Kind::kText, 2106, ItemPlace(118, 98, 12, 13), "by"},
    {Kind::kEdit, 211, ItemPlace(132, 96, 34, 16)},
    {Kind::kText, 2107, ItemPlace(4, 118, 48, 13), "Kerning"},
    {Kind::kPopup, 212, ItemPlace(53, 116, 63, 16)},
    {Kind::kText, 2108, ItemPlace(118, 118, 12, 13), "by"},
    {Kind::kEdit, 213, ItemPlace(132, 116, 34, 16)},
    {Kind::kText, 2109, ItemPlace(4, 140, 40, 13), "Scaling"},
    {Kind::kPicture, 2070, ItemPlace(46, 140, 10, 12)},
    {Kind::kEdit, 214, ItemPlace(58, 138, 44, 16)},
    {Kind::kPicture, 2071, ItemPlace(106, 140, 10, 12)},
    {Kind::kEdit, 215, ItemPlace(118, 138, 44, 16)},
};
constexpr lm::DialogTemplate kCharacterPageTemplate = {
    kCharacterPage, "", 180, 196, lm::ResourceList(kCharacterItems), 0, 0};

constexpr lm::DialogItemTemplate kParagraphItems[] = {
    {Kind::kRadio, 300, ItemPlace(4, 4, 40, 16), "Left-+15010"},
    {Kind::kRadio, 301, ItemPlace(46, 4, 40, 16), "Center-+15011"},
    {Kind::kRadio, 302, ItemPlace(88, 4, 40, 16), "Right-+15012"},
    {Kind::kRadio, 303, ItemPlace(130, 4, 46, 16), "Justify-+15013"},
    {Kind::kText, 2110, ItemPlace(4, 28, 130, 12), "Minimum line width"},
    {Kind::kEdit, 304, ItemPlace(136, 26, 40, 16)},
    {Kind::kText, 2111, ItemPlace(4, 48, 130, 13), "Justify last line within"},
    {Kind::kEdit, 305, ItemPlace(136, 46, 40, 16)},
    {Kind::kText, 2112, ItemPlace(4, 74, 50, 13), "Leading"},
    {Kind::kPopup, 306, ItemPlace(56, 72, 80, 16)},
    {Kind::kText, 2113, ItemPlace(4, 94, 50, 12), "At"},
    {Kind::kEdit, 307, ItemPlace(56, 92, 60, 16)},
    {Kind::kText, 2075, ItemPlace(118, 94, 20, 13), "%"},
    {Kind::kText, 2114, ItemPlace(4, 120, 101, 13), "Before paragraph"},
    {Kind::kEdit, 308, ItemPlace(106, 118, 44, 16)},
    {Kind::kText, 2115, ItemPlace(152, 120, 20, 13), "pt"},
    {Kind::kText, 2116, ItemPlace(4, 140, 100, 13), "After paragraph"},
    {Kind::kEdit, 309, ItemPlace(106, 138, 44, 16)},
    {Kind::kText, 2117, ItemPlace(152, 140, 20, 13), "pt"},
};
constexpr lm::DialogTemplate kParagraphPageTemplate = {
    kParagraphPage, "", 180, 196, lm::ResourceList(kParagraphItems), 0, 0};

constexpr lm::DialogItemTemplate kIndentItems[] = {
    {Kind::kText, 2118, ItemPlace(4, 6, 60, 12), "Left"},
    {Kind::kEdit, 402, ItemPlace(70, 4, 60, 16)},
    {Kind::kText, 2119, ItemPlace(4, 26, 60, 13), "Right"},
    {Kind::kEdit, 403, ItemPlace(70, 24, 60, 16)},
    {Kind::kText, 2120, ItemPlace(4, 46, 60, 12), "First line"},
    {Kind::kEdit, 404, ItemPlace(70, 44, 60, 16)},
    {Kind::kText, 2121, ItemPlace(4, 72, 81, 13), "Object wraps"},
    {Kind::kEdit, 405, ItemPlace(86, 70, 60, 16)},
    {Kind::kText, 2122, ItemPlace(148, 72, 20, 13), "pt"},
    {Kind::kText, 2123, ItemPlace(4, 98, 60, 13), "Drop caps"},
    {Kind::kEdit, 406, ItemPlace(70, 96, 30, 16)},
    {Kind::kText, 2124, ItemPlace(102, 98, 40, 12), "Lines"},
    {Kind::kEdit, 407, ItemPlace(70, 116, 30, 16)},
    {Kind::kText, 2125, ItemPlace(102, 118, 60, 12), "Characters"},
};
constexpr lm::DialogTemplate kIndentPageTemplate = {kIndentPage, "", 180, 196, lm::ResourceList(kIndentItems), 0, 0};

constexpr lm::DialogItemTemplate kHyphensItems[] = {
    {Kind::kCheckBox, 500, ItemPlace(4, 4, 120, 16), "Hyphenation on"},
    {Kind::kText, 2126, ItemPlace(4, 28, 128, 13), "After word beginning"},
    {Kind::kEdit, 501, ItemPlace(133, 26, 40, 16)},
    {Kind::kText, 2127, ItemPlace(4, 48, 115, 13), "Before word ending"},
    {Kind::kEdit, 502, ItemPlace(120, 46, 40, 16)},
    {Kind::kText, 2128, ItemPlace(4, 68, 110, 12), "Smallest word"},
    {Kind::kEdit, 503, ItemPlace(120, 66, 40, 16)},
    {Kind::kText, 2129, ItemPlace(4, 88, 132, 12), "Consecutive line limit"},
    {Kind::kEdit, 504, ItemPlace(137, 86, 40, 16)},
    {Kind::kCheckBox, 505, ItemPlace(4, 110, 150, 16), "Skip capitalized words"},
};
constexpr lm::DialogTemplate kHyphensPageTemplate = {kHyphensPage, "", 180, 196, lm::ResourceList(kHyphensItems), 0, 0};

constexpr lm::DialogItemTemplate kSpacingItems[] = {
    {Kind::kText, 2130, ItemPlace(4, 4, 40, 12), " Letter"},
    {Kind::kText, 2131, ItemPlace(56, 20, 51, 12), "Minimum"},
    {Kind::kEdit, 600, ItemPlace(108, 18, 50, 16)},
    {Kind::kText, 2132, ItemPlace(56, 38, 50, 12), "Desired"},
    {Kind::kEdit, 601, ItemPlace(108, 36, 50, 16)},
    {Kind::kText, 2133, ItemPlace(56, 56, 50, 12), "Maximum"},
    {Kind::kEdit, 602, ItemPlace(108, 54, 50, 16)},
    {Kind::kText, 2134, ItemPlace(4, 74, 40, 12), " Word"},
    {Kind::kText, 2135, ItemPlace(56, 90, 51, 12), "Minimum"},
    {Kind::kEdit, 603, ItemPlace(108, 88, 50, 16)},
    {Kind::kText, 2136, ItemPlace(56, 108, 50, 12), "Desired"},
    {Kind::kEdit, 604, ItemPlace(108, 106, 50, 16)},
    {Kind::kText, 2137, ItemPlace(56, 126, 50, 12), "Maximum"},
    {Kind::kEdit, 605, ItemPlace(108, 124, 50, 16)},
    {Kind::kText, 2138, ItemPlace(4, 144, 80, 13), " Paragraph"},
    {Kind::kCheckBox, 606, ItemPlace(4, 158, 50, 16), "Widow"},
    {Kind::kEdit, 607, ItemPlace(56, 158, 30, 16)},
    {Kind::kText, 2139, ItemPlace(88, 160, 12, 12), "ln"},
    {Kind::kCheckBox, 608, ItemPlace(100, 158, 50, 16), "Orphan"},
    {Kind::kEdit, 609, ItemPlace(150, 158, 26, 16)},
    {Kind::kCheckBox, 610, ItemPlace(4, 176, 80, 16), "Keep lines"},
    {Kind::kCheckBox, 611, ItemPlace(88, 176, 91, 16), "Keep with next"},
};
constexpr lm::DialogTemplate kSpacingPageTemplate = {kSpacingPage, "", 180, 196, lm::ResourceList(kSpacingItems), 0, 0};

constexpr lm::DialogItemTemplate kStylesItems[] = {
    {Kind::kText, 2140, ItemPlace(4, 4, 60, 13), "Example"},
    {Kind::kUserDrawn, kItemExample, ItemPlace(4, 18, 172, 70)},
    {Kind::kText, 2141, ItemPlace(4, 92, 60, 13), "Description"},
    {Kind::kText, kItemDescription, ItemPlace(4, 106, 172, 86)},
};
constexpr lm::DialogTemplate kStylesPageTemplate = {kStylesPage, "", 180, 196, lm::ResourceList(kStylesItems), 0, 0};

constexpr lm::DialogItemTemplate kStripItems[] = {
    {Kind::kPopup, kItemStylePopup, ItemPlace(4, 4, 120, 16)},
    {Kind::kRadio, kItemCharStyles, ItemPlace(128, 4, 22, 16), "C-+15014"},
    {Kind::kRadio, kItemParaStyles, ItemPlace(152, 4, 24, 16), "P-+15015"},
    {Kind::kPopup, kItemStyleFiles, ItemPlace(4, 26, 80, 16), "-+15016"},
    {Kind::kButton, kItemCreateStyle, ItemPlace(4, 48, 54, 18), "Create..."},
    {Kind::kButton, kItemDeleteStyle, ItemPlace(62, 48, 54, 18), "Delete..."},
    {Kind::kButton, kItemApply, ItemPlace(128, 48, 48, 18), "Apply"},
};
constexpr lm::DialogTemplate kStyleStripTemplate = {
    kStyleStrip, "SAVAPPDLG", 180, 78, lm::ResourceList(kStripItems), 0, 0};

constexpr lm::DialogItemTemplate kCreateStyleItems[] = {
    {Kind::kRadio, kItemCreateCharacter, ItemPlace(4, 4, 22, 16), "C-+19438"},
    {Kind::kRadio, kItemCreateParagraph, ItemPlace(28, 4, 22, 16), "P-+19437"},
    {Kind::kText, 2083, ItemPlace(56, 6, 50, 12), "Based on"},
    {Kind::kPopup, kItemBasedOn, ItemPlace(106, 4, 120, 16), "-+19436"},
    {Kind::kGroupBox, 2080, ItemPlace(4, 24, 222, 58), " Include "},
    {Kind::kCheckBox, kItemIncludeTabs, ItemPlace(10, 38, 70, 16), "Tabs"},
    {Kind::kCheckBox, kItemIncludeFontAttributes, ItemPlace(84, 38, 130, 16), "Font attributes"},
    {Kind::kCheckBox, kItemIncludeInk, ItemPlace(10, 58, 60, 16), "Ink"},
    {Kind::kCheckBox, kItemIncludeFill, ItemPlace(74, 58, 60, 16), "Fill"},
    {Kind::kCheckBox, kItemIncludeStroke, ItemPlace(138, 58, 70, 16), "Stroke"},
    {Kind::kText, 2084, ItemPlace(4, 90, 60, 12), "Style name"},
    {Kind::kEdit, kItemStyleName, ItemPlace(66, 88, 160, 16)},
    {Kind::kButton, kItemCreateSave, ItemPlace(110, 112, 54, 18), "Save"},
    {Kind::kButton, kItemCreateCancel, ItemPlace(172, 112, 54, 18), "Cancel"},
};
constexpr lm::DialogTemplate kCreateStyle = {kCreateStyleDialog, "Create Type Style", 232, 136,
                                             lm::ResourceList(kCreateStyleItems)};

constexpr lm::DialogItemTemplate kDeleteStyleItems[] = {
    {Kind::kPopup, kItemDeleteList, ItemPlace(4, 4, 180, 16), "-+19436"},
    {Kind::kButton, kItemDeleteCancel, ItemPlace(70, 28, 54, 18), "Cancel"},
    {Kind::kButton, kItemDeleteOk, ItemPlace(130, 28, 54, 18), "OK"},
};
constexpr lm::DialogTemplate kDeleteStyle = {kDeleteStyleDialog, "Delete Type Style", 190, 52,
                                             lm::ResourceList(kDeleteStyleItems)};

constexpr lm::DialogItemTemplate kReplaceStyleItems[] = {
    {Kind::kText, 2093, ItemPlace(4, 4, 200, 12), " That style name already exists."},
    {Kind::kText, 2094, ItemPlace(4, 18, 200, 12), " Would you like to replace it?"},
    {Kind::kButton, kItemReplaceCancel, ItemPlace(90, 36, 54, 18), "Cancel"},
    {Kind::kButton, kItemReplaceOk, ItemPlace(150, 36, 54, 18), "OK"},
};
constexpr lm::DialogTemplate kReplaceStyle = {kReplaceStyleDialog, "Replace Style", 210, 60,
                                              lm::ResourceList(kReplaceStyleItems)};

constexpr lm::DialogItemTemplate kInvalidNameItems[] = {
    {Kind::kText, 2095, ItemPlace(4, 4, 200, 12), "Please supply a valid style name."},
    {Kind::kButton, kItemInvalidNameOk, ItemPlace(150, 22, 54, 18), "OK"},
};
constexpr lm::DialogTemplate kInvalidName = {kInvalidNameDialog, "Invalid Style Name", 210, 46,
                                             lm::ResourceList(kInvalidNameItems)};

// The type sample's sentences, each with its carriage return and NUL.
constexpr char kSampleShort[] =
    "All the world's a stage, and all the men and women merely players: They have their exits and their "
    "entrances.\r";
constexpr char kSampleLong[] =
    "All the world's a stage, and all the men and women merely players: They have their exits and their "
    "entrances; and in time one man plays many parts.\r";
static_assert(sizeof kSampleShort == 111 && sizeof kSampleLong == 149);

constexpr auto kParagraphIconBits = MakeParagraphIcon();
constexpr auto kTabKindBits = MakeTabKindPictures();

constexpr lm::BlobResource kBlobs[] = {
    {"BITMAP", uint32_t(kParagraphIcon), kParagraphIconBits.data(), kParagraphIconBits.size()},
    {"BITMAP", uint32_t(kTabKindPictures), kTabKindBits.data(), kTabKindBits.size()},
    {"RCDATA", kSampleShortText, kSampleShort, sizeof kSampleShort},
    {"RCDATA", kSampleLongText, kSampleLong, sizeof kSampleLong},
    lm::DialogBlob(kCreateStyle),
    lm::DialogBlob(kDeleteStyle),
    lm::DialogBlob(kReplaceStyle),
    lm::DialogBlob(kInvalidName),
    lm::DialogBlob(kPalette),
    lm::DialogBlob(kVerticalRuler),
    lm::DialogBlob(kKerning),
    lm::DialogBlob(kTabs),
    lm::DialogBlob(kDialogFrame),
    lm::DialogBlob(kCharacterPageTemplate),
    lm::DialogBlob(kParagraphPageTemplate),
    lm::DialogBlob(kIndentPageTemplate),
    lm::DialogBlob(kHyphensPageTemplate),
    lm::DialogBlob(kSpacingPageTemplate),
    lm::DialogBlob(kStylesPageTemplate),
    lm::DialogBlob(kStyleStripTemplate),
    {lm::kAcceleratorTableType, uint32_t(kKeysTypeDialog), kTypeKeys, sizeof kTypeKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysTighten), kTightenKeys, sizeof kTightenKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysLoosen), kLoosenKeys, sizeof kLoosenKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysTextRuler), kRulerKeys, sizeof kRulerKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysVerticalRuler), kVerticalRulerKeys, sizeof kVerticalRulerKeys},
    // The Type palette's toolbar pictures.
    LUMARO_TYPE_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
