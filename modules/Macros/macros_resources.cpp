// The module's resources: its tool-list entry and texts.
#include "clipart/clipart_pane.h"
#include "macro_define.h"
#include "macro_palette.h"
#include "macros_ids.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "share_bitmaps.inc"
#include "sharing/share_chat.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch_window.h"
#include "sharing/share_objects.h"
#include "ui_macro_bar.h"

namespace {

using namespace lm::macros;

constexpr lm::StringResource kStrings[] = {
    {kStrMacroToolName, "Macro"},
    {kStrMacroTool, "Macro tool"},
    {kStrMacrosTitle, "Macros"},
    {kStrItemNotFound, "Item not found"},
    {kStrEnterNameToSearch, "Please enter a macro name to search."},
    {kStrMacrosItem, "Macros..."},
    {kStrGalleryTool, "Gallery tool"},
    {kStrClipArtItem, "ClipArt..."},
    {kStrHelpClipArt, "Display Clipart palette"},
    {kStrSharingItem, "Pelagon..."},
    {kStrHelpMacros, "Display Macro Palette"},
    {kStrHelpSharing, "Display Pelagon Palette"},
    {kStrInvalidSettings, "Invalid settings file"},
    {kStrApplicationTab, "Application"},
    {kStrDocumentTab, "Document"},
    {kStrCreateClipArtObject, "Create ClipArt object"},
    {kStrCreateMacroObject, "Create macro object"},
    {kStrNoMemoryToRemove, "Could not remove the macro because there is not enough memory."},
    {kStrUndoDeleteMacro, "Undo Delete Macro"},
    {kStrRedoDeleteMacro, "Redo Delete Macro"},
    {kStrUndoReplaceMacro, "Undo Replace Macro"},
    {kStrRedoReplaceMacro, "Redo Replace Macro"},
    {kStrEnterMacroName, "Enter macro name."},
    {kStrReplaceMacro, "Replace existing macro?"},
    {kStrNo, "No"},
    {kStrYes, "Yes"},
    {kStrReplaceRefersToItself, "Could not replace the macro because the selected objects contain references to it."},
    {kStrReplaceOk, "OK"},
    {kStrCreateMacro, "create macro "},
    {kStrNameRequired, "A macro name is required."},
    {kStrKeepsTransparency, "To preserve transparency effects this macro will create transparent objects."},
    {kStrOldSetFileType, "Lumaro 3.5 Macro (*.mcr)"},
    {kStrOldSetUnreadable, "The macro set file is damaged or of an unknown version."},
    {kStrOldSetNeedsConverter, "Old macro sets can only be loaded while the old-document module is loaded."},
    {kStrIndexFileType, "Lumaro Index (*.ndx)"},
    {kStrInsertClipArtDisc, "Please insert ClipArt CD %s to proceed with the place."},
    {kStrLoadClipArt, "load ClipArt"},
    {kStrIndexNotValid, "index files are not valid"},
    {kStrCantFindClipArt, "Can't find clipart CD."},
    {kStrClipArtTitle, "ClipArt "},
    {kStrFindClipArt, "Click here to find ClipArt"},
    {kStrBarUnlink, "Unlink "},
    {kStrBarDelete, "Delete "},
    {kStrBarAppend, "Append Set..."},
    {kStrBarLoad, "Load Macro Set..."},
    {kStrBarSave, "Save Set..."},
    {kStrBarToggle, "Toggle Cell Size"},
    {kStrBarClear, "Clear Macro Pallet"},
    {kStrBarAppClear, "Clear Application Macros"},
    {kStrBarUnlinkAll, "Unlink All Macro Objects"},
    {kStrBarUnlinkOnCreate, "Unlink All Macros On Create"},
    {kStrWarnLoadDocument, "This will unlink all your document macros."},
    {kStrWarnLoadApplication, "This will clear the current macro set."},
    {kStrWarnUnlinkAll, "This will unlink all your document macros without undo."},
    {kStrContinue, "Continue"},
    {kStrLoadMacros, "load macros"},
    {kStrSaveMacros, "save macros"},
    {kStrNotAMacroSet, "the file was not a valid lumaro macro set"},
    {kStrExportUsage, "Export Macro Usage"},
    {kStrExportUsageError, "export macro usage"},
    {kStrBarExportUsage, "Export Macro Usage..."},
    {kStrBarLoadOldSet, "Load Old Macro Set..."},
    {kStrOpenLibrary, "Open Library..."},
    {kStrOpenLibrary + 1, "View Directory..."},
    {kStrOpenLibrary + 2, "Toggle Cell Size"},
    {kStrOpenLibrary + 3, "Search Options..."},
    {kStrFirstCategory + 0, "Aircraft"},
    {kStrFirstCategory + 1, "Animal"},
    {kStrFirstCategory + 2, "Arrow"},
    {kStrFirstCategory + 3, "Art"},
    {kStrFirstCategory + 4, "Background"},
    {kStrFirstCategory + 5, "Bird"},
    {kStrFirstCategory + 6, "Border"},
    {kStrFirstCategory + 7, "Building"},
    {kStrFirstCategory + 8, "Card"},
    {kStrFirstCategory + 9, "Cartoon"},
    {kStrFirstCategory + 10, "Clothes"},
    {kStrFirstCategory + 11, "Colorme"},
    {kStrFirstCategory + 12, "Communication"},
    {kStrFirstCategory + 13, "Computer"},
    {kStrFirstCategory + 14, "Design"},
    {kStrFirstCategory + 15, "Electronic"},
    {kStrFirstCategory + 16, "Environment"},
    {kStrFirstCategory + 17, "Fantasy"},
    {kStrFirstCategory + 18, "Fashion"},
    {kStrFirstCategory + 19, "Fire"},
    {kStrFirstCategory + 20, "Flags"},
    {kStrFirstCategory + 21, "Food"},
    {kStrFirstCategory + 22, "Holiday"},
    {kStrFirstCategory + 23, "Home"},
    {kStrFirstCategory + 24, "Industry"},
    {kStrFirstCategory + 25, "Insect"},
    {kStrFirstCategory + 26, "Joy"},
    {kStrFirstCategory + 27, "Letter"},
    {kStrFirstCategory + 28, "Map"},
    {kStrFirstCategory + 29, "Medical"},
    {kStrFirstCategory + 30, "Money"},
    {kStrFirstCategory + 31, "Music"},
    {kStrFirstCategory + 32, "Occasion"},
    {kStrFirstCategory + 33, "Office"},
    {kStrFirstCategory + 34, "People"},
    {kStrFirstCategory + 35, "Plant"},
    {kStrFirstCategory + 36, "Portrait"},
    {kStrFirstCategory + 37, "Science"},
    {kStrFirstCategory + 38, "Sign"},
    {kStrFirstCategory + 39, "Sport"},
    {kStrFirstCategory + 40, "Symbol"},
    {kStrFirstCategory + 41, "Time"},
    {kStrFirstCategory + 42, "Tool"},
    {kStrFirstCategory + 43, "Transport"},
    {kStrFirstCategory + 44, "Travel"},
    {kStrFirstCategory + 45, "Tree"},
    {kStrFirstCategory + 46, "Weather"},
    {kStrFirstCategory + 47, "Web"},
    // The sharing client.
    {kStrCancel, "Cancel"},
    {kStrShareTitle, "Pelagon "},
    {kStrUnknown, "Unknown"},
    {kStrColumnUser, "User"},
    {kStrColumnUser + 1, "File"},
    {kStrColumnUser + 2, "Size"},
    {kStrColumnUser + 3, "Progress"},
    {kStrColumnUser + 4, "Time left"},
    {kStrTabSearch, "Search"},
    {kStrTabSearch + 1, "Downloads"},
    {kStrTabSearch + 2, "Uploads"},
    {kStrTabSearch + 3, "Shared"},
    {kStrTabSearch + 4, "Friends"},
    {kStrFolderPassword, "Please enter folder password"},
    {kStrNotConnected, "Connection has not been established please try again later."},
    {kStrNoGateway,
     "Unable to connect to server.  Please check your Network/Proxy settings.  Would you like to review your network "
     "settings."},
    {kStrSharingDisabled, "Pelagon is disabled, would you like to enable it?"},
    {kStrNoItemsFound, "No Items found."},
    {kStrRequestQueued, "Request Queued."},
    {kStrJobCanceled, "Job Canceled"},
    {kStrServerBusy, "Server busy"},
    {kStrServerDown, "Server down"},
    {kStrConnectionFailed, "Connection failed"},
    {kStrErrorTransfer, "Error Transfer"},
    {kStrDownloadFromShare, "Download File From Pelagon."},
    {kStrTipFileName, "File Name: "},
    {kStrTipFileSize, "File Size:  "},
    {kStrTipUser, "User: "},
    {kStrTipPing, "Ping: "},
    {kStrSearchOptionsTitle, "Search Options"},
    {kStrDropOutsideShared, "The objects cannot be shared there: the place lies outside the shared folder."},
    {kStrFileExists, "File exists. Open existing or overwrite existing?"},
    {kStrOpenFile, "Open File"},
    {kStrOverwrite, "Overwrite"},
    {kStrFileLocked, "The file is locked. Please specify a new name."},
    {kStrFolderToCreate, "Enter name of folder to create."},
    {kStrWrongFolderPassword, "Incorect folder password."},
    {kStrOkSmall, "Ok"},
    {kStrNameOutsideFolders,
     "The file name the sharing server gave is refused: it leads outside the download and shared folders."},
    {kStrEnableChat, "Chat is currently disabled would you like me to enable it?"},
    {kStrChatDisabled, "User has chat disabled."},
    {kStrMessageLog, "Message log"},
    {kStrShareObjectsTitle, "Share Objects"},
    {kStrShareOverwrite, "This file exists.  Overwrite existing?"},
    {kStrShareFileNamePrompt, "Please enter a file name"},
    {kStrShareNameRefused, "The name is refused: the objects are shared under a plain file name in the folder."},
    {kStrShareSaveFailed, "save the shared objects"},
    {kStrOptionsTitle, "Pelagon Options"},
    {kStrLoginTitle, "Pelagon Login"},
    {kStrRegistrationTitle, "Pelagon Registration"},
    {kStrInvalidPassword, "Invalid password.  Please try again."},
    {kStrUserNotFound, "User not found.  Please try again."},
    {kStrPasswordsDiffer, "Two passwords do not match"},
    {kStrSupplyUserName, "Please suply a user name"},
    {kStrRegisterFailed,
     "Unable to Register please try again later.  If you are connnecting to the Pelagon please make sure to set the "
     "server to"},
    {kStrRegisterFailedEnd, " in user options."},
    {kStrNetworkSettingsTitle, "Network Settings"},
    {kStrServerNotFound, "Server not found !!!"},
    {kStrChatStartFailed, "Unable to initiate Chat."},
    {kStrUserColumnId, "UserId"},
    {kStrUserColumnId + 1, "User Nick"},
    {kStrUserColumnId + 2, "User Name"},
    {kStrUserColumnId + 3, "Company"},
    {kStrUserColumnId + 4, "Email"},
    {kStrUserColumnId + 5, "Last Seen"},
    {kStrEditBanList, "Edit Ban List"},
    {kStrErrorRemovingOne, "Error removing One"},
    {kStrFindFriends, "Find Friends"},
    {kStrNoFriendsFound, "No Friends Found."},
    {kStrSelectUser, "Select"},
    {kStrServerNoAnswer, "The server did not answer in time."},
    {kStrContactingServer, "Contacting the server..."},
    {kStrSupportedFilesTitle, "Supported Files"},
    {kStrSharedFolderPrompt, "Shared folder"},
    {kStrDownloadsFolderPrompt, "Downloads folder"},
    {kStrSearchMatches, "Matches"},
    {kStrSearchMatches + 1, "Contains"},
    {kStrSearchMatches + 2, "Starts With"},
    {kStrSearchMatches + 3, "Ends With"},
    {kStrCommandBase + kCmdDownloadFile, "Download File"},
    {kStrCommandBase + kCmdSearchOptions, "Search Options"},
    {kStrCommandBase + kCmdSettings, "Settings..."},
    {kStrCommandBase + kCmdBanUser, "Ban User"},
    {kStrCommandBase + kCmdShowBanList, "Show ban list.."},
    {kStrCommandBase + kCmdAddToFriends, "Add To Friends"},
    {kStrCommandBase + kCmdDeleteFile, "Delete File"},
    {kStrCommandBase + kCmdMakePrivate, "Make Private..."},
    {kStrCommandBase + kCmdMakePublic, "Make Public"},
    {kStrCommandBase + kCmdCreateFolder, "Create New Folder.."},
    {kStrCommandBase + kCmdOpenSharedFile, "Open File"},
    {kStrCommandBase + kCmdCancelUpload, "Cancel Upload"},
    {kStrCommandBase + kCmdCancelDownload, "Cancel Download"},
    {kStrCommandBase + kCmdRemoveFinished, "Remove Finished Jobs"},
    {kStrCommandBase + kCmdRemoveErrors, "Remove error items"},
    {kStrCommandBase + kCmdAddFriend, "Add Friend"},
    {kStrCommandBase + kCmdRemoveFriend, "Remove Friend"},
    {kStrCommandBase + kCmdDownloadFriendFile, "Download File"},
    {kStrCommandBase + kCmdChangePassword, "Change Password"},
    {kStrCommandBase + kCmdOpenDownload, "Open File"},
    {kStrCommandBase + kCmdRefreshView, "Refresh current view."},
    {kStrCommandBase + kCmdSendMessage, "Send message"},
    {kStrCommandBase + kCmdEditKeywords, "Edit keyword file.."},
    {kStrCommandBase + kCmdNetworkSettings, "Network Settings..."},
    {kStrCommandBase + kCmdChangeLogin, "Change login..."},
    {kStrCommandBase + kCmdSupportedFiles, "Supported Files..."},
    {kStrCommandBase + kCmdOpenSearchResult, "Open File"},
    {kStrCommandBase + kCmdOpenFriendFile, "Open File"},
    {kStrCommandBase + kCmdHomepage, "Go to my homepage..."},
    {kStrCommandBase + kCmdGateway, "Go to gateway..."},
};

// The two pages of the Macros palette: each holds the grid of its set.
constexpr lm::DialogItemTemplate kPageItems[] = {
    {lm::DialogItemKind::kUserDrawn, kSetGridItem, lm::ItemPlace(3, 3, 174, 138)},
};
constexpr lm::DialogTemplate kDocumentPage = {kDocumentPageDialog, "", 180, 146, lm::ResourceList(kPageItems)};
constexpr lm::DialogTemplate kApplicationPage = {kApplicationPageDialog, "", 180, 146, lm::ResourceList(kPageItems)};

// The macro bar: the command menu and the name search field.
constexpr lm::DialogItemTemplate kBarItems[] = {
    {lm::DialogItemKind::kPopup, kBarMenuItem, lm::ItemPlace(2, 2, 18, 14)},
    {lm::DialogItemKind::kEdit, kBarNameItem, lm::ItemPlace(24, 2, 154, 14)},
};
constexpr lm::DialogTemplate kMacroBar = {kMacroBarDialog, "", 180, 18, lm::ResourceList(kBarItems), 0, 0};

// The sharing pane: placeholders the pane makes into its controls.
constexpr lm::DialogItemTemplate kShareItems[] = {
    {lm::DialogItemKind::kUserDrawn, kSearchGrid, lm::ItemPlace(3, 26, 374, 282)},
    {lm::DialogItemKind::kUserDrawn, kUploadList, lm::ItemPlace(3, 26, 366, 280)},
    {lm::DialogItemKind::kUserDrawn, kDownloadList, lm::ItemPlace(3, 26, 366, 280)},
    {lm::DialogItemKind::kUserDrawn, kSharedGrid, lm::ItemPlace(3, 26, 366, 280)},
    {lm::DialogItemKind::kUserDrawn, kFriendsGrid, lm::ItemPlace(3, 26, 374, 280)},
    {lm::DialogItemKind::kEdit, kSearchText, lm::ItemPlace(2, 324, 205, 12)},
    {lm::DialogItemKind::kButton, kSearchButton, lm::ItemPlace(216, 325, 45, 12), "Search"},
    {lm::DialogItemKind::kUserDrawn, kBusyIndicator, lm::ItemPlace(266, 314, 40, 40)},
    {lm::DialogItemKind::kPopup, kSearchPopup, lm::ItemPlace(363, 324, 16, 18)},
    {lm::DialogItemKind::kUserDrawn, kActivityBar, lm::ItemPlace(2, 312, 205, 8)},
};
constexpr lm::DialogTemplate kSharePane = {kSharePaneDialog, "", 382, 350, lm::ResourceList(kShareItems), 0, 0};

// The ClipArt palette: the grid, the category strip, the search field and the menu.
constexpr lm::DialogItemTemplate kClipArtItems[] = {
    {lm::DialogItemKind::kUserDrawn, kClipArtGrid, lm::ItemPlace(2, 2, 176, 136)},
    {lm::DialogItemKind::kUserDrawn, kCategoryStrip, lm::ItemPlace(2, 140, 176, 14)},
    {lm::DialogItemKind::kEdit, kClipArtSearchText, lm::ItemPlace(2, 157, 154, 14)},
    {lm::DialogItemKind::kPopup, kClipArtMenu, lm::ItemPlace(160, 157, 18, 14)},
};
constexpr lm::DialogTemplate kClipArtPane = {kClipArtPaletteId, "", 180, 174, lm::ResourceList(kClipArtItems), 0, 0};
constexpr lm::DialogItemTemplate kClipArtOptionsItems[] = {
    {lm::DialogItemKind::kText, 502, lm::ItemPlace(10, 12, 80, 12), "Search type:"},
    {lm::DialogItemKind::kPopup, 503, lm::ItemPlace(95, 10, 110, 16)},
    {lm::DialogItemKind::kCheckBox, 505, lm::ItemPlace(10, 36, 195, 14), "Search using AND criteria"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(140, 60, 65, 20), "OK"},
};
constexpr lm::DialogTemplate kClipArtOptions = {
    kClipArtOptionsDialog, "Search Options", 215, 90, lm::ResourceList(kClipArtOptionsItems), 1, 1};

// Search Options.
constexpr lm::DialogItemTemplate kSearchOptionsItems[] = {
    {lm::DialogItemKind::kText, 502, lm::ItemPlace(10, 12, 80, 12), "Search type:"},
    {lm::DialogItemKind::kPopup, kOptionSearchType, lm::ItemPlace(95, 10, 110, 16)},
    {lm::DialogItemKind::kText, 515, lm::ItemPlace(10, 36, 80, 12), "Max Results:"},
    {lm::DialogItemKind::kEdit, kOptionMaxResults, lm::ItemPlace(95, 34, 50, 14), "20"},
    {lm::DialogItemKind::kCheckBox, kOptionAllWords, lm::ItemPlace(10, 58, 195, 14), "Search using AND criteria"},
    {lm::DialogItemKind::kCheckBox, kOptionNaturalLanguage, lm::ItemPlace(10, 76, 195, 14), "Natural language"},
    {lm::DialogItemKind::kCheckBox, kOptionRankResults, lm::ItemPlace(10, 94, 195, 14), "Rank Results"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(140, 118, 65, 20), "OK"},
};
constexpr lm::DialogTemplate kSearchOptions = {
    kSearchOptionsDialog, "Search Options", 215, 146, lm::ResourceList(kSearchOptionsItems), 1, 1};

// The sharing Options dialog.
constexpr lm::DialogItemTemplate kShareOptionsItems[] = {
    {lm::DialogItemKind::kGroupBox, kOptionUserFolders, lm::ItemPlace(6, 4, 328, 52), "User folders"},
    {lm::DialogItemKind::kText, 5069, lm::ItemPlace(12, 18, 60, 12), "Download:"},
    {lm::DialogItemKind::kEdit, kOptionDownloadFolder, lm::ItemPlace(74, 16, 220, 14)},
    {lm::DialogItemKind::kButton, kOptionChooseDownload, lm::ItemPlace(298, 16, 24, 14), "..."},
    {lm::DialogItemKind::kText, 5070, lm::ItemPlace(12, 36, 60, 12), "Shared:"},
    {lm::DialogItemKind::kEdit, kOptionSharedFolder, lm::ItemPlace(74, 34, 220, 14)},
    {lm::DialogItemKind::kButton, kOptionChooseShared, lm::ItemPlace(298, 34, 24, 14), "..."},
    {lm::DialogItemKind::kText, 5076, lm::ItemPlace(12, 62, 100, 12), "Maximum Uploads:"},
    {lm::DialogItemKind::kEdit, kOptionMaxUploads, lm::ItemPlace(114, 60, 40, 14)},
    {lm::DialogItemKind::kText, 5082, lm::ItemPlace(170, 62, 100, 12), "Maximum Downloads:"},
    {lm::DialogItemKind::kEdit, kOptionMaxDownloads, lm::ItemPlace(274, 60, 40, 14)},
    {lm::DialogItemKind::kCheckBox, kOptionDisableSharing, lm::ItemPlace(12, 80, 150, 14), "Disable Pelagon"},
    {lm::DialogItemKind::kCheckBox, kOptionSounds, lm::ItemPlace(170, 80, 150, 14), "Sounds enabled"},
    {lm::DialogItemKind::kCheckBox, kOptionChat, lm::ItemPlace(12, 96, 150, 14), "Chat enabled"},
    {lm::DialogItemKind::kCheckBox, kOptionExitServer, lm::ItemPlace(170, 96, 150, 14), "Exit Pelagon on exit."},
    {lm::DialogItemKind::kGroupBox, kOptionServerGroup, lm::ItemPlace(6, 114, 328, 92), "Server Settings"},
    {lm::DialogItemKind::kCheckBox, kOptionBrowserAccess, lm::ItemPlace(12, 128, 200, 14),
     "Allow Internet Browser access"},
    {lm::DialogItemKind::kText, 5099, lm::ItemPlace(12, 146, 100, 12), "Server Port"},
    {lm::DialogItemKind::kEdit, kOptionServerPort, lm::ItemPlace(114, 144, 50, 14)},
    {lm::DialogItemKind::kText, 5101, lm::ItemPlace(12, 164, 100, 12), "Small Preview Size"},
    {lm::DialogItemKind::kEdit, kOptionSmallPreviewSize, lm::ItemPlace(114, 162, 40, 14)},
    {lm::DialogItemKind::kText, 5103, lm::ItemPlace(170, 164, 50, 12), "Quality"},
    {lm::DialogItemKind::kEdit, kOptionSmallPreviewQuality, lm::ItemPlace(222, 162, 40, 14)},
    {lm::DialogItemKind::kText, 5110, lm::ItemPlace(266, 164, 12, 12), "%"},
    {lm::DialogItemKind::kText, 5104, lm::ItemPlace(12, 182, 100, 12), "Big Preview Size"},
    {lm::DialogItemKind::kEdit, kOptionBigPreviewSize, lm::ItemPlace(114, 180, 40, 14)},
    {lm::DialogItemKind::kText, 5105, lm::ItemPlace(170, 182, 50, 12), "Quality"},
    {lm::DialogItemKind::kEdit, kOptionBigPreviewQuality, lm::ItemPlace(222, 180, 40, 14)},
    {lm::DialogItemKind::kText, 5109, lm::ItemPlace(266, 182, 12, 12), "%"},
    {lm::DialogItemKind::kButton, kOptionSupportedFiles, lm::ItemPlace(6, 214, 100, 20), "Supported files.."},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(190, 214, 65, 20), "Cancel"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(264, 214, 65, 20), "OK"},
};
constexpr lm::DialogTemplate kShareOptions = {
    kShareOptionsDialog, "Pelagon Options", 340, 242, lm::ResourceList(kShareOptionsItems), 1, 1};

// Supported Files: a check box per file type in two columns.
constexpr lm::DialogItemTemplate kSupportedFilesItems[] = {
    {lm::DialogItemKind::kGroupBox, kSupportedFilesGroup, lm::ItemPlace(6, 4, 228, 186), "Supported File Types"},
#define LUMARO_FILE_TYPE_CHECK(row, label)                                                           \
  {                                                                                                  \
    lm::DialogItemKind::kCheckBox, int16_t(7010 + (row)),                                            \
        lm::ItemPlace(int16_t(14 + (row) / 10 * 110), int16_t(18 + (row) % 10 * 16), 100, 14), label \
  }
    LUMARO_FILE_TYPE_CHECK(0, "Lumaro"),
    LUMARO_FILE_TYPE_CHECK(1, "JPEG"),
    LUMARO_FILE_TYPE_CHECK(2, "GIF"),
    LUMARO_FILE_TYPE_CHECK(3, "BMP"),
    LUMARO_FILE_TYPE_CHECK(4, "IFF"),
    LUMARO_FILE_TYPE_CHECK(5, "IMG"),
    LUMARO_FILE_TYPE_CHECK(6, "PCD"),
    LUMARO_FILE_TYPE_CHECK(7, "PCX"),
    LUMARO_FILE_TYPE_CHECK(8, "PGM"),
    LUMARO_FILE_TYPE_CHECK(9, "ICON"),
    LUMARO_FILE_TYPE_CHECK(10, "PNG"),
    LUMARO_FILE_TYPE_CHECK(11, "PSD"),
    LUMARO_FILE_TYPE_CHECK(12, "RAS"),
    LUMARO_FILE_TYPE_CHECK(13, "SGI"),
    LUMARO_FILE_TYPE_CHECK(14, "TGA"),
    LUMARO_FILE_TYPE_CHECK(15, "TIFF"),
    LUMARO_FILE_TYPE_CHECK(16, " WMF"),
    LUMARO_FILE_TYPE_CHECK(17, "EPS"),
    LUMARO_FILE_TYPE_CHECK(18, "CDR"),
#undef LUMARO_FILE_TYPE_CHECK
    {lm::DialogItemKind::kButton, kSupportedFilesAll, lm::ItemPlace(6, 196, 50, 20), "All"},
    {lm::DialogItemKind::kButton, kSupportedFilesNone, lm::ItemPlace(60, 196, 50, 20), "None"},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(120, 196, 55, 20), "Cancel"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(179, 196, 55, 20), "OK"},
};
constexpr lm::DialogTemplate kSupportedFiles = {
    kSupportedFilesDialog, "Supported Files", 240, 222, lm::ResourceList(kSupportedFilesItems), 1, 1};

// A chat window: the log, the peer's name, the entry and its buttons.
constexpr lm::DialogItemTemplate kChatItems[] = {
    {lm::DialogItemKind::kUserDrawn, kChatLog, lm::ItemPlace(4, 4, 252, 110)},
    {lm::DialogItemKind::kText, kChatNickName, lm::ItemPlace(4, 118, 160, 12)},
    {lm::DialogItemKind::kButton, kChatBanUser, lm::ItemPlace(192, 116, 64, 16), "Ban User"},
    {lm::DialogItemKind::kEdit, kChatEntry, lm::ItemPlace(4, 136, 196, 14)},
    {lm::DialogItemKind::kButton, kChatSend, lm::ItemPlace(206, 134, 50, 18), "Send"},
};
constexpr lm::DialogTemplate kChatWindow = {kChatWindowDialog, "", 260, 156, lm::ResourceList(kChatItems), 0, 0};

// Share Objects: the file name and the document's properties.
constexpr lm::DialogItemTemplate kShareObjectsItems[] = {
    {lm::DialogItemKind::kText, 6001, lm::ItemPlace(5, 12, 58, 12), "Filename:"},
    {lm::DialogItemKind::kEdit, kShareFileName, lm::ItemPlace(64, 10, 300, 20)},
    {lm::DialogItemKind::kText, 6002, lm::ItemPlace(5, 37, 58, 12), "Title:"},
    {lm::DialogItemKind::kEdit, kShareTitle, lm::ItemPlace(64, 35, 300, 20)},
    {lm::DialogItemKind::kText, 6003, lm::ItemPlace(5, 62, 58, 12), "Subject:"},
    {lm::DialogItemKind::kEdit, kShareSubject, lm::ItemPlace(64, 60, 300, 20)},
    {lm::DialogItemKind::kText, 6004, lm::ItemPlace(5, 87, 58, 12), "Author:"},
    {lm::DialogItemKind::kEdit, kShareAuthor, lm::ItemPlace(64, 85, 300, 20)},
    {lm::DialogItemKind::kText, 6005, lm::ItemPlace(5, 112, 58, 12), "Manager:"},
    {lm::DialogItemKind::kEdit, kShareManager, lm::ItemPlace(64, 110, 300, 20)},
    {lm::DialogItemKind::kText, 6006, lm::ItemPlace(5, 137, 58, 12), "Company:"},
    {lm::DialogItemKind::kEdit, kShareCompany, lm::ItemPlace(64, 135, 300, 20)},
    {lm::DialogItemKind::kText, kShareSeparator, lm::ItemPlace(5, 165, 359, 1)},
    {lm::DialogItemKind::kText, 6007, lm::ItemPlace(5, 182, 58, 12), "Category:"},
    {lm::DialogItemKind::kEdit, kShareCategory, lm::ItemPlace(64, 180, 300, 20)},
    {lm::DialogItemKind::kText, 6008, lm::ItemPlace(5, 207, 58, 12), "Keywords:"},
    {lm::DialogItemKind::kEdit, kShareKeywords, lm::ItemPlace(64, 205, 300, 20)},
    {lm::DialogItemKind::kText, 6009, lm::ItemPlace(5, 237, 58, 12), "Comments:"},
    {lm::DialogItemKind::kEdit, kShareComments, lm::ItemPlace(64, 235, 300, 100)},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(210, 342, 75, 30), "Cancel"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(290, 342, 75, 30), "Save"},
};
constexpr lm::DialogTemplate kShareObjectsDialogTemplate = {
    kShareObjectsDialog, "", 370, 365, lm::ResourceList(kShareObjectsItems), 1, 2};

// The login dialog.
constexpr lm::DialogItemTemplate kLoginItems[] = {
    {lm::DialogItemKind::kText, 2505, lm::ItemPlace(8, 10, 60, 12), "User ID:"},
    {lm::DialogItemKind::kEdit, kLoginUserId, lm::ItemPlace(72, 8, 120, 14)},
    {lm::DialogItemKind::kText, 2506, lm::ItemPlace(8, 30, 60, 12), "Password:"},
    {lm::DialogItemKind::kEdit, kLoginPassword, lm::ItemPlace(72, 28, 120, 14)},
    {lm::DialogItemKind::kButton, kLoginFindUser, lm::ItemPlace(200, 8, 70, 16), "Find User..."},
    {lm::DialogItemKind::kButton, kLoginNewUser, lm::ItemPlace(200, 28, 70, 16), "New User..."},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(130, 52, 65, 20), "Cancel"},
    {lm::DialogItemKind::kButton, kLoginButton, lm::ItemPlace(205, 52, 65, 20), "Login"},
};
constexpr lm::DialogTemplate kLogin = {
    kLoginDialog, "Pelagon Login", 278, 80, lm::ResourceList(kLoginItems), kLoginButton, 2};

// The registration dialog: the account's fields, the sex, Register.
constexpr lm::DialogItemTemplate kRegistrationItems[] = {
    {lm::DialogItemKind::kText, 2070, lm::ItemPlace(8, 10, 90, 12), "User Name:"},
    {lm::DialogItemKind::kEdit, kRegisterUserName, lm::ItemPlace(100, 8, 180, 14)},
    {lm::DialogItemKind::kText, 2071, lm::ItemPlace(8, 30, 90, 12), "Password:"},
    {lm::DialogItemKind::kEdit, kRegisterPassword, lm::ItemPlace(100, 28, 180, 14)},
    {lm::DialogItemKind::kText, 2072, lm::ItemPlace(8, 50, 90, 12), "Retype Password:"},
    {lm::DialogItemKind::kEdit, kRegisterRetype, lm::ItemPlace(100, 48, 180, 14)},
    {lm::DialogItemKind::kText, 2073, lm::ItemPlace(8, 70, 90, 12), "Nick Name:"},
    {lm::DialogItemKind::kEdit, kRegisterNickName, lm::ItemPlace(100, 68, 180, 14)},
    {lm::DialogItemKind::kText, 2074, lm::ItemPlace(8, 90, 90, 12), "Company:"},
    {lm::DialogItemKind::kEdit, kRegisterCompany, lm::ItemPlace(100, 88, 180, 14)},
    {lm::DialogItemKind::kText, 2075, lm::ItemPlace(8, 110, 90, 12), "Address:"},
    {lm::DialogItemKind::kEdit, kRegisterAddress, lm::ItemPlace(100, 108, 180, 14)},
    {lm::DialogItemKind::kText, 2076, lm::ItemPlace(8, 130, 90, 12), "State/Province:"},
    {lm::DialogItemKind::kEdit, kRegisterState, lm::ItemPlace(100, 128, 180, 14)},
    {lm::DialogItemKind::kText, 2077, lm::ItemPlace(8, 150, 90, 12), "Zip/Postal:"},
    {lm::DialogItemKind::kEdit, kRegisterZip, lm::ItemPlace(100, 148, 180, 14)},
    {lm::DialogItemKind::kText, 2078, lm::ItemPlace(8, 170, 90, 12), "Country:"},
    {lm::DialogItemKind::kEdit, kRegisterCountry, lm::ItemPlace(100, 168, 180, 14)},
    {lm::DialogItemKind::kText, 2079, lm::ItemPlace(8, 190, 90, 12), "Email:"},
    {lm::DialogItemKind::kEdit, kRegisterMail, lm::ItemPlace(100, 188, 180, 14)},
    {lm::DialogItemKind::kText, 2080, lm::ItemPlace(8, 210, 90, 12), "Phone:"},
    {lm::DialogItemKind::kEdit, kRegisterPhone, lm::ItemPlace(100, 208, 180, 14)},
    {lm::DialogItemKind::kRadio, kRegisterMale, lm::ItemPlace(100, 230, 60, 14), "Male"},
    {lm::DialogItemKind::kRadio, kRegisterFemale, lm::ItemPlace(170, 230, 60, 14), "Female"},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(140, 252, 65, 20), "Cancel"},
    {lm::DialogItemKind::kButton, kRegisterButton, lm::ItemPlace(215, 252, 65, 20), "Register"},
};
constexpr lm::DialogTemplate kRegistration = {
    kRegistrationDialog, "Pelagon Registration", 288, 280, lm::ResourceList(kRegistrationItems), kRegisterButton, 2};

// Network Settings: the proxies and the service's server name.
constexpr lm::DialogItemTemplate kNetworkItems[] = {
    {lm::DialogItemKind::kGroupBox, kNetProxyGroup, lm::ItemPlace(6, 4, 268, 86), "Proxy Servers"},
    {lm::DialogItemKind::kCheckBox, kNetUseProxy, lm::ItemPlace(12, 18, 100, 14), "Use Proxy"},
    {lm::DialogItemKind::kText, 5093, lm::ItemPlace(60, 34, 120, 12), "Address"},
    {lm::DialogItemKind::kText, 5094, lm::ItemPlace(200, 34, 60, 12), "Port"},
    {lm::DialogItemKind::kText, 5087, lm::ItemPlace(12, 50, 44, 12), "HTTP :"},
    {lm::DialogItemKind::kEdit, kNetHttpAddress, lm::ItemPlace(60, 48, 134, 14)},
    {lm::DialogItemKind::kEdit, kNetHttpPort, lm::ItemPlace(200, 48, 60, 14)},
    {lm::DialogItemKind::kText, 5090, lm::ItemPlace(12, 68, 44, 12), "Socks :"},
    {lm::DialogItemKind::kEdit, kNetSocksAddress, lm::ItemPlace(60, 66, 134, 14)},
    {lm::DialogItemKind::kEdit, kNetSocksPort, lm::ItemPlace(200, 66, 60, 14)},
    {lm::DialogItemKind::kText, kNetConnecting, lm::ItemPlace(12, 40, 250, 12), "Trying to connect to server...."},
    {lm::DialogItemKind::kGroupBox, kNetServerGroup, lm::ItemPlace(6, 96, 268, 36), "Pelagon Server Name"},
    {lm::DialogItemKind::kEdit, kNetServerName, lm::ItemPlace(12, 110, 256, 14)},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(130, 140, 65, 20), "Cancel"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(205, 140, 65, 20), "OK"},
};
constexpr lm::DialogTemplate kNetworkSettings = {
    kNetworkSettingsDialog, "Network Settings", 280, 168, lm::ResourceList(kNetworkItems), 1, 2};

// Edit Ban List: the banned users and the buttons that lift bans.
constexpr lm::DialogItemTemplate kBanListItems[] = {
    {lm::DialogItemKind::kList, kBanList, lm::ItemPlace(3, 3, 370, 270)},
    {lm::DialogItemKind::kButton, kBanRemoveAll, lm::ItemPlace(3, 277, 75, 30), "Remove All"},
    {lm::DialogItemKind::kButton, kBanRemoveOne, lm::ItemPlace(82, 277, 100, 30), "Remove From List"},
    {lm::DialogItemKind::kButton, 2, lm::ItemPlace(186, 277, 75, 30), "Cancel"},
    {lm::DialogItemKind::kButton, 1, lm::ItemPlace(265, 277, 75, 30), "Ok"},
};
constexpr lm::DialogTemplate kBanListTemplate = {kBanListDialog, "", 375, 310, lm::ResourceList(kBanListItems), 1, 2};

// Find Friends: the search field and its buttons over the users found.
constexpr lm::DialogItemTemplate kFindFriendsItems[] = {
    {lm::DialogItemKind::kEdit, kFindText, lm::ItemPlace(0, 3, 175, 20)},
    {lm::DialogItemKind::kButton, kFindButton, lm::ItemPlace(185, 0, 50, 22), "Find"},
    {lm::DialogItemKind::kButton, kFindAdd, lm::ItemPlace(240, 0, 50, 22), "Add"},
    {lm::DialogItemKind::kButton, kFindDone, lm::ItemPlace(295, 0, 50, 22), "Done"},
    {lm::DialogItemKind::kList, kFindList, lm::ItemPlace(3, 25, 347, 270)},
};
constexpr lm::DialogTemplate kFindFriendsTemplate = {
    kFindFriendsDialog, "Find Friends", 350, 300, lm::ResourceList(kFindFriendsItems), kFindButton, kFindDone};

// The launch window: a line of text over the activity indicator.
constexpr lm::DialogItemTemplate kLaunchWindowItems[] = {
    {lm::DialogItemKind::kText, 100, lm::ItemPlace(0, 0, 158, 16), kLaunchWindowTitle},
    {lm::DialogItemKind::kUserDrawn, kBusyIndicator, lm::ItemPlace(0, 16, 40, 40)},
};
constexpr lm::DialogTemplate kLaunchWindowTemplate = {
    kLaunchWindowDialog, "", 160, 80, lm::ResourceList(kLaunchWindowItems), 0, 0};

constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kDocumentPage),
                                       lm::DialogBlob(kApplicationPage),
                                       lm::DialogBlob(kSharePane),
                                       lm::DialogBlob(kSearchOptions),
                                       lm::DialogBlob(kMacroBar),
                                       lm::DialogBlob(kClipArtPane),
                                       lm::DialogBlob(kClipArtOptions),
                                       lm::DialogBlob(kShareOptions),
                                       lm::DialogBlob(kSupportedFiles),
                                       lm::DialogBlob(kChatWindow),
                                       lm::DialogBlob(kShareObjectsDialogTemplate),
                                       lm::DialogBlob(kLogin),
                                       lm::DialogBlob(kRegistration),
                                       lm::DialogBlob(kNetworkSettings),
                                       lm::DialogBlob(kBanListTemplate),
                                       lm::DialogBlob(kFindFriendsTemplate),
                                       lm::DialogBlob(kLaunchWindowTemplate),
                                       LUMARO_SHARE_BITMAPS};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
