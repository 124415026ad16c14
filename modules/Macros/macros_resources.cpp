// The module's resources: its tool-list entry and texts.
#include "macro_define.h"
#include "macro_palette.h"
#include "macros_ids.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "share_bitmaps.inc"
#include "sharing/share_ids.h"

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

constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kDocumentPage), lm::DialogBlob(kApplicationPage),
                                       lm::DialogBlob(kSharePane), lm::DialogBlob(kSearchOptions),
                                       LUMARO_SHARE_BITMAPS};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
