// The numbers the type module shares between its resources and its code.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/text_records.h"

namespace lm::fontstyler {

inline constexpr uint32_t kTypeOwner = FourCC("type");

// Menu commands (TM_MENU_COMMAND numbers).
inline constexpr int32_t kCmdTypeDialog = 1;
inline constexpr int32_t kCmdTypePalette = 100;
inline constexpr int32_t kCmdTighten = 2;
inline constexpr int32_t kCmdLoosen = 3;
inline constexpr int32_t kCmdConfigureKerning = 4;
inline constexpr int32_t kCmdTextRuler = 53;
inline constexpr int32_t kCmdVerticalRuler = 54;

// Host command numbers and host menus of the commands.
inline constexpr uint32_t kHostCmdType = 11212;
inline constexpr uint32_t kHostCmdTighten = 13055;
inline constexpr uint32_t kHostCmdLoosen = 13056;
inline constexpr uint32_t kHostCmdConfigure = 13057;
inline constexpr uint32_t kHostCmdTextRuler = 15009;
inline constexpr uint32_t kHostCmdVerticalRuler = 15034;
inline constexpr int32_t kMenuLinks = 1042;
inline constexpr int32_t kMenuPalettes = 1250;
inline constexpr int32_t kMenuType = 10113;
inline constexpr int32_t kMenuText = 1152;

// Accelerator tables.
inline constexpr int32_t kKeysTypeDialog = 1050;
inline constexpr int32_t kKeysTighten = 1051;
inline constexpr int32_t kKeysLoosen = 1052;
inline constexpr int32_t kKeysTextRuler = 55;
inline constexpr int32_t kKeysVerticalRuler = 56;

// Strings.
inline constexpr int32_t kStrVerticalRuler = 1075;
inline constexpr int32_t kStrTextRuler = 1018;
inline constexpr int32_t kStrHideTextRuler = 1019;
inline constexpr int32_t kStrHideVerticalRuler = 1076;
inline constexpr int32_t kStrTypeDialog = 1020;
inline constexpr int32_t kStrTighten = 19427;
inline constexpr int32_t kStrLoosen = 19428;
inline constexpr int32_t kStrConfigure = 19429;
inline constexpr int32_t kStrKerningTitle = 19430;
inline constexpr int32_t kStrUndoTighten = 19431;
inline constexpr int32_t kStrRedoTighten = 19432;
inline constexpr int32_t kStrUndoLoosen = 19433;
inline constexpr int32_t kStrRedoLoosen = 19434;
inline constexpr int32_t kStrAutoLeading = 19439;
inline constexpr int32_t kStrStoredRecordRefused = 19440;
inline constexpr int32_t kStrUndoApplyColor = 6505;
inline constexpr int32_t kStrRedoApplyColor = 6506;
inline constexpr int32_t kStrUndoTabSettings = 6503;
inline constexpr int32_t kStrRedoTabSettings = 6504;
inline constexpr int32_t kStrTabsTitle = 4051;
inline constexpr int32_t kStrTabKindFirst = 1101;  // "Left Tab" ... "Comma Tab"
inline constexpr int32_t kStrUndoApplyType = 6501;
inline constexpr int32_t kStrRedoApplyType = 6502;
inline constexpr int32_t kHostStrTypePalette = 30060;
inline constexpr int32_t kHostStrSelectionLocked = 10040;
inline constexpr int32_t kHostStrOk = 10004;
inline constexpr int32_t kHostStrCancel = 10003;
inline constexpr int32_t kStrCircularStyles = 19409;
// The style files' type in the file dialogs, and the alert of a file that is none.
inline constexpr int32_t kStrStyleFileType = 19419;
inline constexpr int32_t kStrNotAStyleFile = 19418;
inline constexpr int32_t kHostStrAddTab = 6302;
inline constexpr int32_t kHostStrChangeTabs = 6303;
inline constexpr int32_t kHostStrObjectLocked = 8655;
inline constexpr int32_t kHostStrLockedButton = 8656;
inline constexpr int32_t kHostStrLayerLocked = 8657;
// The status texts over the text ruler: 6401 to 6403 an indent marker
// (6400 + IndentHit), a tab stop, a default tab mark, free space by tab kind.
inline constexpr int32_t kHostStrDragIndent = 6400;
inline constexpr int32_t kHostStrDragTab = 6404;
inline constexpr int32_t kHostStrDefaultMark = 6405;
inline constexpr int32_t kHostStrAddTabOfKind = 6406;
// The module's cursors over the text ruler: 3400 + the indent marker
// (3403 also over tab stops and default marks), 3411 + the kind of tab stop
// a click in free space adds.
inline constexpr uint32_t kCursorIndent = 3400;
inline constexpr uint32_t kCursorAddTab = 3411;
// The vertical ruler's cursors stand this far above the horizontal ones.
inline constexpr uint32_t kCursorVerticalOffset = 20;

// The Kerning Specifications dialog and its field, in points.
inline constexpr int16_t kKerningDialog = 3004;
inline constexpr int16_t kItemKerningAmount = 855;
inline constexpr double kMinFineKerning = 0.01;
inline constexpr double kMaxFineKerning = 5.0;

// The Type dialog: its frame (a palette kept under state 75), the tabs, the
// six pages in tab order and the style strip under them.
inline constexpr int16_t kTypeDialogFrame = 2001;
inline constexpr int32_t kTypeDialogState = 75;
inline constexpr int16_t kItemDialogTabs = 2079;
inline constexpr int16_t kCharacterPage = 2003;
inline constexpr int16_t kParagraphPage = 2005;
inline constexpr int16_t kIndentPage = 2004;
inline constexpr int16_t kHyphensPage = 2000;
inline constexpr int16_t kSpacingPage = 2055;
inline constexpr int16_t kStylesPage = 2002;
inline constexpr int16_t kStyleStrip = 2006;
inline constexpr int16_t kItemApply = 3;
inline constexpr int16_t kItemStylePopup = 104;
inline constexpr int16_t kItemCharStyles = 111;
inline constexpr int16_t kItemParaStyles = 112;
inline constexpr int16_t kItemStyleFiles = 853;
inline constexpr int16_t kItemDeleteStyle = 101;
inline constexpr int16_t kItemCreateStyle = 102;
inline constexpr int16_t kItemExample = 700;
inline constexpr int16_t kItemDescription = 701;
// The type sample's two sentences (RCDATA), each ended by a carriage return.
inline constexpr uint32_t kSampleShortText = 1230;
inline constexpr uint32_t kSampleLongText = 1231;
// Create Type Style, Replace Style, Invalid Style Name, Delete Type Style.
inline constexpr int16_t kCreateStyleDialog = 2007;
inline constexpr int16_t kDeleteStyleDialog = 2008;
inline constexpr int16_t kReplaceStyleDialog = 2009;
inline constexpr int16_t kInvalidNameDialog = 2010;
inline constexpr int16_t kItemCreateParagraph = 800;
inline constexpr int16_t kItemCreateCharacter = 801;
inline constexpr int16_t kItemBasedOn = 802;
inline constexpr int16_t kItemIncludeTabs = 803;
inline constexpr int16_t kItemIncludeInk = 804;
inline constexpr int16_t kItemIncludeFill = 805;
inline constexpr int16_t kItemIncludeStroke = 806;
inline constexpr int16_t kItemIncludeFontAttributes = 807;
inline constexpr int16_t kItemStyleName = 808;
inline constexpr int16_t kItemCreateSave = 809;
inline constexpr int16_t kItemCreateCancel = 810;
inline constexpr int16_t kItemDeleteList = 850;
inline constexpr int16_t kItemDeleteCancel = 851;
inline constexpr int16_t kItemDeleteOk = 852;
inline constexpr int16_t kItemReplaceCancel = 2090;
inline constexpr int16_t kItemReplaceOk = 2091;
inline constexpr int16_t kItemInvalidNameOk = 2092;
inline constexpr int32_t kStrCreateStyleTitle = 1028;
inline constexpr int32_t kStrDeleteStyleTitle = 1029;
inline constexpr int32_t kStrReplaceStyleTitle = 1030;
inline constexpr int32_t kStrInvalidNameTitle = 1032;
inline constexpr int32_t kStrUndoDeleteStyle = 19450;
inline constexpr int32_t kStrRedoDeleteStyle = 19451;
inline constexpr int32_t kStrDialogTitle = 1021;
inline constexpr int32_t kStrTabHyphens = 1022;
inline constexpr int32_t kStrTabSpacing = 1023;
inline constexpr int32_t kStrTabStyles = 1024;
inline constexpr int32_t kStrTabCharacter = 1025;
inline constexpr int32_t kStrTabParagraph = 1026;
inline constexpr int32_t kStrTabIndent = 1027;
inline constexpr int32_t kStrNoStyle = 1031;
inline constexpr int32_t kStrStylePopupTip = 19436;
// The status texts of the module's menu commands.
inline constexpr int32_t kStrHelpTypeDialog = 19423;
inline constexpr int32_t kStrHelpTighten = 19441;
inline constexpr int32_t kStrHelpLoosen = 19442;
inline constexpr int32_t kStrHelpConfigure = 19443;
inline constexpr int32_t kStrHelpTextRuler = 19444;
inline constexpr int32_t kStrHelpVerticalRuler = 19445;

// Preference blocks of owner 'type'.
inline constexpr int32_t kPrefDefaults = 1;
inline constexpr int32_t kPrefDialogState = 2;
inline constexpr int32_t kPrefFineKerning = 3;

// Shared slots of owner 'type'.
inline constexpr int32_t kSlotPanes = 0;
inline constexpr int32_t kSlotRuler = 1;
inline constexpr int32_t kSlotEditState = 2;

// Action ids of owner 'type'.
inline constexpr uint32_t kActionPlain = 26384;
inline constexpr uint32_t kActionBold = 26385;
inline constexpr uint32_t kActionSubscript = 26394;
inline constexpr uint32_t kActionRaise = 26395;
inline constexpr uint32_t kActionFillInk = 26396;
inline constexpr uint32_t kActionFrameInk = 26397;
inline constexpr uint32_t kActionBackgroundInk = 26398;
inline constexpr uint32_t kActionBoxFrame = 26399;
inline constexpr uint32_t kActionNoStep = 26400;  // no step of its own: replay answers -1
inline constexpr uint32_t kActionLeading = 26401;
inline constexpr uint32_t kActionKerning = 26402;
inline constexpr uint32_t kActionTypeStyle = 26403;
inline constexpr uint32_t kActionApplySettings = 26404;
inline constexpr uint32_t kActionTighten = 26405;
inline constexpr uint32_t kActionLoosen = 26406;
inline constexpr uint32_t kActionFineKerning = 26407;
inline constexpr uint32_t kActionMakeStyle = 26408;
inline constexpr uint32_t kActionDeleteStyle = 26409;

// The document-window panes' ruler message, named in the sdk.
using lm::TM_SHOW_RULER_PANES;

}  // namespace lm::fontstyler
