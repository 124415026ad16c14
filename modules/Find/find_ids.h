// Ids of the Find palette's dialogs and items, and of the module's strings.
#pragma once

#include <cstdint>

namespace lm::find {

// Dialogs: the frame, the two pages, the control bar and the options panel.
inline constexpr int16_t kFrameDialog = 999;
inline constexpr int16_t kTextPageDialog = 1000;
inline constexpr int16_t kObjectsPageDialog = 1001;
inline constexpr int16_t kControlBarDialog = 1002;
inline constexpr int16_t kOptionsDialog = 1003;

inline constexpr int32_t kItemTabs = 1500;
// The Text page.
inline constexpr int32_t kItemFindSpecial = 1004;
inline constexpr int32_t kItemChangeSpecial = 1005;
inline constexpr int32_t kItemFindText = 1020;
inline constexpr int32_t kItemChangeText = 1021;
inline constexpr int32_t kItemWholeWord = 1022;
inline constexpr int32_t kItemMatchCase = 1023;
// The Objects page.
inline constexpr int32_t kItemTypeChooser = 1031;
inline constexpr int32_t kItemAllLayers = 1040;
// The control bar.
inline constexpr int32_t kItemOptions = 1050;
inline constexpr int32_t kItemSelect = 1052;
inline constexpr int32_t kItemNextPage = 1053;
inline constexpr int32_t kItemChange = 1061;
inline constexpr int32_t kItemChangeAll = 1062;
inline constexpr int32_t kItemFind = 1063;
// The options panel.
inline constexpr int32_t kItemCriteriaList = 1070;
// The criteria list's rows, in pixels: the kind picture and swatches above, a
// stroke sample below.
inline constexpr int16_t kCriteriaRowHeight = 44;
inline constexpr int32_t kItemOr = 1071;
inline constexpr int32_t kItemCopy = 1072;
inline constexpr int32_t kItemClear = 1073;
inline constexpr int32_t kItemFindAttributesLabel = 1075;
inline constexpr int32_t kItemFindFont = 1076;
inline constexpr int32_t kItemFindSize = 1077;
inline constexpr int32_t kItemChangeAttributesLabel = 1078;
inline constexpr int32_t kItemChangeFont = 1079;
inline constexpr int32_t kItemChangeSize = 1080;
inline constexpr int32_t kItemFindStyles = 1081;    // to 1086
inline constexpr int32_t kItemChangeStyles = 1087;  // to 1092
// The style buttons' pictures, each followed by its pressed form: bold,
// italic, underline, outline, strikethrough, shadow.
inline constexpr int32_t kFirstStylePicture = 211;
inline constexpr int32_t kItemLastAttribute = 1092;

inline constexpr int32_t kStrFindTitle = 1000;
inline constexpr int32_t kStrTextTab = 1001;
inline constexpr int32_t kStrObjectsTab = 1002;
inline constexpr int32_t kStrTextSpecReset = 1003;
inline constexpr int32_t kStrObjectListReset = 1004;
inline constexpr int32_t kStrTypeChooserTip = 2011;
inline constexpr int32_t kStrReplaceInProgress = 16207;
inline constexpr int32_t kStrTextClosed = 16208;
inline constexpr int32_t kStrUndoFindChange = 16243;  // and 16244, the redo text
inline constexpr int32_t kStrTabCharacter = 16253;    // the five special characters, 16253 to 16257

}  // namespace lm::find
