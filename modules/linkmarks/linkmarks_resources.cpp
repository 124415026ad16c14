// The module's resources: its tool-list entry, the host version it needs and
// its texts, dialogs and pictures.
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

#include "comment_pictures.inc"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Text Extensions"},
    {817, "Insert Picture"},
    {821, "Make Ruby"},
    {1001, "Comments"},
    {1002, "Comments..."},
    {1003, "Set Comment on Selection"},
    {1004, "New Comment"},
    {1005, "View Comment"},
    {1006, "All Reviewers"},
    {1007, "Make Ruby Text"},
    {1008, "Insert Multiple Number into Vertical Text"},
    {1500, "Choose a Reviewer"},
    {2001, "URL Attachment"},
    {2002, "&URL Tag..."},
    {2003, "http://www."},
    {2004, "The URL Attachment Tool; Assign An Internet Link To An Object"},
    {2005, "http://"},
    {2006, "ftp://"},
    {2007, "init the URL Tool"},
    {2011, "assign the URL to the selection"},
    {2014, "Number of URLs in text object-"},
    {2015, "mailto:"},
    {2016, "do pages pop up item"},
    {2017, "unassign the URL from the selection"},
    {2018, "*.htm*"},
    {2020, "Unassign URL from Selection"},
    {2022, "Directories..."},
    {2027, "The path you have chosen is at a higher node than the Equivalent Root."},
    {2028, "You have not specified a Destination Folder."},
    {2029, "You have not specified an Equivalent Root"},
    {2030, "The Destination folder is at a higher node than the Equivalent Root."},
    {2031, "You wanted to create Absolute URL's but did not specify the Root URL."},
    {2032, "complete Browse"},
    {2033, "Directories for Server Aliases"},
    {2035, "Confirm Global URL Replacement"},
    {2037, "update this URL"},
    {2038, "Play:"},
    {2039, "Sound Off:"},
    {2040, "Sound On:"},
    {2041, "Undo Insert Picture"},
    {2042, "Redo Insert Picture"},
    {2044, "URL Search Results"},
    {2045, "URL Search"},
    {2052, "Undo Set Comment"},
    {2053, "Redo Set Comment"},
    {2054, "Undo Remove Comment"},
    {2055, "Redo Remove Comment"},
    {2056, "Undo Set Text Attribute"},
    {2057, "Redo Set Text Attribute"},
    {2058, "Undo Modify Comment"},
    {2059, "Redo Modify Comment"},
    {2060, "Undo Assign URL"},
    {2061, "Redo Assign URL"},
    {2062, "Undo Unassign URL"},
    {2063, "Redo Unassign URL"},
    {2068, "Make Ruby"},
    {2069, "Left"},
    {2070, "Center"},
    {2071, "Right"},
    {2072, "Full"},
    {2073, "Insert Wide Text"},
};

// The URL Attachment palette: the URL field, its buttons and pop-up.
constexpr lm::DialogItemTemplate kUrlPaletteItems[] = {
    {lm::DialogItemKind::kEdit, 1000, {8, 8, 22, 300}, ""},
    {lm::DialogItemKind::kButton, 167, {8, 310, 22, 390}, "Assign"},
    {lm::DialogItemKind::kButton, 168, {30, 310, 44, 390}, "Browse"},
    {lm::DialogItemKind::kButton, 203, {52, 310, 66, 390}, "Find"},
    {lm::DialogItemKind::kPopup, 3021, {28, 8, 46, 120}, ""},
    {lm::DialogItemKind::kDrawnList, 2510, {52, 8, 130, 300}, ""},
    {lm::DialogItemKind::kGroupBox, 3140, {76, 306, 130, 394}, ""},
    {lm::DialogItemKind::kCheckBox, 3002, {80, 310, 92, 390}, "Link Styles"},
    {lm::DialogItemKind::kColor, 3000, {96, 310, 110, 330}, ""},
    {lm::DialogItemKind::kCheckBox, 3003, {112, 310, 126, 334}, "U"},
    {lm::DialogItemKind::kCheckBox, 3006, {112, 336, 126, 360}, "B"},
    {lm::DialogItemKind::kCheckBox, 3010, {112, 362, 126, 386}, "I"},
};
constexpr lm::DialogTemplate kUrlPalette = {100, "URL Attachment", 400, 135, lm::ResourceList(kUrlPaletteItems), 0, 0};
// Make Ruby and Insert Wide Text, each with the font list (3013) its
// procedure fills and reads; Insert Wide Text also with its size (3009).
using Kind = lm::DialogItemKind;
constexpr lm::DialogItemTemplate kRubyItems[] = {
    {Kind::kText, 3000, lm::ItemPlace(10, 10, 60, 14), "Text:"},
    {Kind::kEdit, 3001, lm::ItemPlace(75, 8, 200, 16)},
    {Kind::kText, 3002, lm::ItemPlace(10, 32, 60, 14), "Ruby:"},
    {Kind::kEdit, 3003, lm::ItemPlace(75, 30, 200, 16)},
    {Kind::kText, 3004, lm::ItemPlace(10, 54, 60, 14), "Just"},
    {Kind::kPopup, 3005, lm::ItemPlace(75, 52, 90, 16)},
    {Kind::kText, 3006, lm::ItemPlace(10, 76, 60, 14), "Baseline"},
    {Kind::kEdit, 3007, lm::ItemPlace(75, 74, 60, 16)},
    {Kind::kText, 3008, lm::ItemPlace(145, 76, 40, 14), "Size"},
    {Kind::kEdit, 3009, lm::ItemPlace(190, 74, 40, 16)},
    {Kind::kCombo, 3013, lm::ItemPlace(75, 96, 200, 16)},
    {Kind::kButton, 3010, lm::ItemPlace(135, 124, 65, 20), "Cancel"},
    {Kind::kButton, 3011, lm::ItemPlace(210, 124, 65, 20), "OK"},
};
constexpr lm::DialogItemTemplate kWideTextItems[] = {
    {Kind::kText, 3000, lm::ItemPlace(10, 10, 60, 14), "Wide Text:"},
    {Kind::kEdit, 3001, lm::ItemPlace(75, 8, 200, 16)},
    {Kind::kEdit, 3009, lm::ItemPlace(75, 30, 40, 16)},
    {Kind::kCombo, 3013, lm::ItemPlace(75, 52, 200, 16)},
    {Kind::kButton, 3010, lm::ItemPlace(135, 80, 65, 20), "Cancel"},
    {Kind::kButton, 3011, lm::ItemPlace(210, 80, 65, 20), "OK"},
};
constexpr lm::DialogTemplate kRubyDialog = {5000, "Make Ruby", 285, 155, lm::ResourceList(kRubyItems), 3011, 3010};
constexpr lm::DialogTemplate kWideTextDialog = {
    5001, "Insert Wide Text", 285, 110, lm::ResourceList(kWideTextItems), 3011, 3010};
// Directories for Server Aliases.
constexpr lm::DialogItemTemplate kAliasItems[] = {
    {Kind::kText, 3038, lm::ItemPlace(10, 6, 200, 14), "Set Server Alias"},
    {Kind::kText, 3036, lm::ItemPlace(20, 26, 110, 14), "Root URL"},
    {Kind::kEdit, 3, lm::ItemPlace(135, 24, 370, 16)},
    {Kind::kText, 3035, lm::ItemPlace(20, 50, 110, 14), "Equivalent Root"},
    {Kind::kEdit, 4, lm::ItemPlace(135, 48, 370, 16)},
    {Kind::kButton, 5, lm::ItemPlace(515, 47, 70, 18), "Browse"},
    {Kind::kText, 3034, lm::ItemPlace(20, 74, 110, 14), "Destination Folder"},
    {Kind::kEdit, 6, lm::ItemPlace(135, 72, 370, 16)},
    {Kind::kButton, 7, lm::ItemPlace(515, 71, 70, 18), "Browse"},
    {Kind::kCheckBox, 8, lm::ItemPlace(135, 100, 200, 16), "Create Absolute URLs"},
    {Kind::kButton, 1, lm::ItemPlace(435, 170, 70, 20), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(515, 170, 70, 20), "Cancel"},
};
constexpr lm::DialogTemplate kAliasDialog = {
    3030, "Directories for Server Aliases", 600, 205, lm::ResourceList(kAliasItems), 1, 2};
// Confirm Global URL Replacement.
constexpr lm::DialogItemTemplate kUpdateItems[] = {
    {Kind::kText, 3042, lm::ItemPlace(10, 6, 300, 14), "Replace this URL..."},
    {Kind::kText, 3040, lm::ItemPlace(20, 24, 495, 14), ""},
    {Kind::kText, 3043, lm::ItemPlace(10, 48, 300, 14), "with this new one?"},
    {Kind::kEdit, 3041, lm::ItemPlace(20, 66, 495, 16)},
    {Kind::kButton, 3045, lm::ItemPlace(365, 108, 70, 20), "OK"},
    {Kind::kButton, 3044, lm::ItemPlace(445, 108, 70, 20), "Cancel"},
};
constexpr lm::DialogTemplate kUpdateDialog = {
    3046, "Confirm Global URL Replacement", 527, 140, lm::ResourceList(kUpdateItems), 3045, 3044};
// URL Search and its results.
constexpr lm::DialogItemTemplate kSearchItems[] = {
    {Kind::kText, 3046, lm::ItemPlace(10, 10, 80, 14), "Find URL:"},
    {Kind::kEdit, 3048, lm::ItemPlace(95, 8, 260, 16)},
    {Kind::kPopup, 3300, lm::ItemPlace(95, 30, 260, 16)},
    {Kind::kCheckBox, 3050, lm::ItemPlace(95, 54, 200, 16), "Match Whole Word"},
    {Kind::kCheckBox, 3052, lm::ItemPlace(95, 74, 200, 16), "Search Whole Document"},
    {Kind::kButton, 3058, lm::ItemPlace(205, 100, 70, 20), "Find"},
    {Kind::kButton, 3056, lm::ItemPlace(285, 100, 70, 20), "Cancel"},
};
constexpr lm::DialogTemplate kSearchDialog = {3060, "URL Search", 365, 130, lm::ResourceList(kSearchItems), 3058, 3056};
constexpr lm::DialogItemTemplate kResultItems[] = {
    {Kind::kDrawnList, 3090, lm::ItemPlace(10, 10, 485, 160)},
    {Kind::kText, 3120, lm::ItemPlace(10, 178, 70, 14), "Linked To:"},
    {Kind::kText, 3130, lm::ItemPlace(85, 178, 410, 14), ""},
    {Kind::kButton, 3110, lm::ItemPlace(345, 200, 70, 20), "Go To"},
    {Kind::kButton, 3100, lm::ItemPlace(425, 200, 70, 20), "Cancel"},
};
constexpr lm::DialogTemplate kResultsDialog = {
    3080, "URL Search Results", 505, 230, lm::ResourceList(kResultItems), 3110, 3100};
// The Comments palette and its New Comment dialog.
constexpr lm::DialogItemTemplate kCommentsItems[] = {
    {Kind::kText, -1, lm::ItemPlace(60, 2, 60, 14), "Reviewers"},
    {Kind::kCombo, 206, lm::ItemPlace(120, 0, 120, 14)},
    {Kind::kDrawnList, 202, lm::ItemPlace(2, 24, 296, 150)},
    {Kind::kButton, 203, lm::ItemPlace(138, 180, 50, 14), "New"},
    {Kind::kButton, 204, lm::ItemPlace(193, 180, 50, 14), "View"},
    {Kind::kButton, 205, lm::ItemPlace(248, 180, 50, 14), "Remove"},
};
constexpr lm::DialogTemplate kCommentsPalette = {1297, "Comments", 300, 198, lm::ResourceList(kCommentsItems), 0, 0};
constexpr lm::DialogItemTemplate kNewCommentItems[] = {
    {Kind::kEdit, 301, lm::ItemPlace(2, 2, 296, 120)},
    {Kind::kButton, 1, lm::ItemPlace(193, 132, 50, 14), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(248, 132, 50, 14), "Cancel"},
};
constexpr lm::DialogTemplate kNewCommentDialog = {300, "New Comment", 300, 150, lm::ResourceList(kNewCommentItems), 1,
                                                  2};
constexpr lm::DialogItemTemplate kViewCommentItems[] = {
    {Kind::kEdit, 400, lm::ItemPlace(2, 2, 296, 120)},
    {Kind::kUserDrawn, 211, lm::ItemPlace(3, 125, 25, 25)},
    {Kind::kButton, 1, lm::ItemPlace(193, 132, 50, 14), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(248, 132, 50, 14), "Cancel"},
};
constexpr lm::DialogTemplate kViewCommentDialog = {
    401, "View Comment", 300, 150, lm::ResourceList(kViewCommentItems), 1, 2};
constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kCommentsPalette),
                                       lm::DialogBlob(kNewCommentDialog),
                                       lm::DialogBlob(kViewCommentDialog),
                                       lm::DialogBlob(kSearchDialog),
                                       lm::DialogBlob(kResultsDialog),
                                       lm::DialogBlob(kUrlPalette),
                                       lm::DialogBlob(kRubyDialog),
                                       lm::DialogBlob(kWideTextDialog),
                                       lm::DialogBlob(kAliasDialog),
                                       lm::DialogBlob(kUpdateDialog),
                                       LUMARO_COMMENT_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
