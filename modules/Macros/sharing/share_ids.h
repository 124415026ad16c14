// Items, tags, bitmaps and texts of the sharing client.
#pragma once

#include <cstdint>

namespace lm::macros {

// The sharing pane (dialog 3855) and its controls.
inline constexpr int16_t kSharePaneDialog = 3855;
inline constexpr int32_t kSharePaneStateId = 7;
inline constexpr int32_t kSearchGrid = 101;
inline constexpr int32_t kUploadList = 337;
inline constexpr int32_t kDownloadList = 338;
inline constexpr int32_t kSharedGrid = 339;
inline constexpr int32_t kFriendsGrid = 340;
inline constexpr int32_t kShareTabs = 341;
inline constexpr int32_t kSearchText = 5051;
inline constexpr int32_t kSearchPopup = 5052;
inline constexpr int32_t kBusyIndicator = 5053;
inline constexpr int32_t kSearchButton = 7011;
inline constexpr int32_t kActivityBar = 7031;

// The tabs of item 341, from 1.
enum ShareTab : int32_t { kTabSearch = 1, kTabDownloads, kTabUploads, kTabShared, kTabFriends };

// The Search Options dialog.
inline constexpr int16_t kSearchOptionsDialog = 3848;
inline constexpr int32_t kOptionSearchType = 503;
inline constexpr int32_t kOptionAllWords = 505;
inline constexpr int32_t kOptionMaxResults = 516;
inline constexpr int32_t kOptionNaturalLanguage = 517;
inline constexpr int32_t kOptionRankResults = 518;

// The Options dialog.
inline constexpr int16_t kShareOptionsDialog = 5068;
enum ShareOptionItem : int32_t {
  kOptionDownloadFolder = 5054,
  kOptionChooseDownload = 5055,
  kOptionSharedFolder = 5056,
  kOptionChooseShared = 5057,
  kOptionMaxUploads = 5058,
  kOptionMaxDownloads = 5059,
  kOptionDisableSharing = 5060,
  kOptionSounds = 5061,
  kOptionChat = 5062,
  kOptionSupportedFiles = 5065,
  kOptionUserFolders = 5067,
  kOptionExitServer = 5096,
  kOptionServerGroup = 5097,
  kOptionBrowserAccess = 5098,
  kOptionServerPort = 5100,
  kOptionSmallPreviewSize = 5102,
  kOptionBigPreviewSize = 5106,
  kOptionSmallPreviewQuality = 5107,
  kOptionBigPreviewQuality = 5108,
};
// The Supported Files dialog: check box 7010 + k for bit k.
inline constexpr int16_t kSupportedFilesDialog = 7000;
inline constexpr int32_t kSupportedFilesGroup = 7009;
inline constexpr int32_t kSupportedFilesAll = 3;
inline constexpr int32_t kSupportedFilesNone = 4;

// The login dialog.
inline constexpr int16_t kLoginDialog = 2500;
enum LoginItem : int32_t {
  kLoginUserId = 2501,
  kLoginPassword = 2502,
  kLoginButton = 2504,
  kLoginNewUser = 7026,
  kLoginFindUser = 7027,
};
// The registration dialog.
inline constexpr int16_t kRegistrationDialog = 2050;
enum RegistrationItem : int32_t {
  kRegisterUserName = 2053,
  kRegisterPassword = 2054,
  kRegisterRetype = 2055,
  kRegisterNickName = 2056,
  kRegisterCompany = 2057,
  kRegisterAddress = 2058,
  kRegisterState = 2059,
  kRegisterZip = 2060,
  kRegisterCountry = 2061,
  kRegisterMail = 2062,
  kRegisterPhone = 2063,
  kRegisterMale = 2064,
  kRegisterFemale = 2065,
  kRegisterButton = 2068,
};

// The Network Settings dialog.
inline constexpr int16_t kNetworkSettingsDialog = 7012;
inline constexpr int32_t kNetServerName = 5064;
inline constexpr int32_t kNetServerGroup = 5071;
inline constexpr int32_t kNetConnecting = 5080;
inline constexpr int32_t kNetUseProxy = 5086;
inline constexpr int32_t kNetHttpAddress = 5088;
inline constexpr int32_t kNetHttpPort = 5089;
inline constexpr int32_t kNetSocksAddress = 5091;
inline constexpr int32_t kNetSocksPort = 5092;
inline constexpr int32_t kNetProxyGroup = 5095;
inline constexpr int32_t kNetLockProxy = 5200;

// The ban list dialog.
inline constexpr int16_t kBanListDialog = 7020;
inline constexpr int32_t kBanRemoveOne = 7021;
inline constexpr int32_t kBanRemoveAll = 7022;
inline constexpr int32_t kBanList = 7023;

// The Find Friends dialog.
inline constexpr int16_t kFindFriendsDialog = 7024;
inline constexpr int32_t kFindDone = 7025;
inline constexpr int32_t kFindButton = 7027;
inline constexpr int32_t kFindText = 7028;
inline constexpr int32_t kFindList = 7029;
inline constexpr int32_t kFindAdd = 7030;

// Row entries: what each entry's payload is.
enum RowTag : uint32_t {
  kTagSearchResult = 2002,
  kTagSearchPreview = 2003,
  kTagSharedEntry = 2008,
  kTagFriendOnline = 2010,
  kTagFriendEntry = 2011,
  kTagFriendPreview = 2012,
  kTagFolderPath = 3668,
  kTagFriendRecord = 56245,
  kTagCachedBitmap = 1114996,
};
// The id words of entries appended to a row after its first.
inline constexpr uint32_t kFillerIdLow = 0x44444444;
// A friend record of the friends list.
inline constexpr uint32_t kUserRecordSize = 3840;

// The module's bitmaps drawn in the cells.
enum ShareBitmap : uint32_t {
  kBitmapNoPreview = 103,
  kBitmapFolder = 108,
  kBitmapFolderUp = 109,
  kBitmapUnplugged = 111,
  kBitmapTornPortrait = 112,
  kBitmapFolderOffline = 113,
  // The user lists' small icons (16 x 16 on a key colour).
  kBitmapUserOnline = 117,
  kBitmapUserOffline = 118,
};
inline constexpr int32_t kPreviewNotLoaded = 6000;

// Key codes that start a search from the pane's fields: Return, keypad Enter, Tab.
inline constexpr uint16_t kSearchKeyFirst = 0x0940;
// The saved place of the Find Friends dialog.
inline constexpr int32_t kFindFriendsStateId = 8;
inline constexpr uint16_t kSearchKeyLast = 0x0942;

// The commands of the pane's right-click menu ("palPopup", owner 'MACO', id 1000).
enum ShareCommand : int32_t {
  kCmdDownloadFile = 6025,
  kCmdSearchOptions = 6026,
  kCmdSettings = 6027,
  kCmdBanUser = 6028,
  kCmdShowBanList = 6029,
  kCmdAddToFriends = 6030,
  kCmdDeleteFile = 6031,
  kCmdMakePrivate = 6032,
  kCmdMakePublic = 6033,
  kCmdCreateFolder = 6034,
  kCmdOpenSharedFile = 6035,
  kCmdCancelUpload = 6036,
  kCmdCancelDownload = 6037,
  kCmdRemoveFinished = 6038,
  kCmdRemoveErrors = 6039,
  kCmdAddFriend = 6040,
  kCmdRemoveFriend = 6041,
  kCmdDownloadFriendFile = 6042,
  kCmdChangePassword = 6043,
  kCmdOpenDownload = 6044,
  kCmdRefreshView = 6045,
  kCmdSendMessage = 6046,
  kCmdEditKeywords = 6047,
  kCmdNetworkSettings = 6052,
  kCmdChangeLogin = 6053,
  kCmdSupportedFiles = 6054,
  kCmdOpenSearchResult = 6055,
  kCmdOpenFriendFile = 6056,
  kCmdHomepage = 6057,
  kCmdGateway = 6058,
};
inline constexpr int32_t kSharePopupMenuId = 1000;

// String resources of the sharing client. The menu texts take the string of
// their command's id plus kStrCommandBase.
enum ShareStringId : int32_t {
  kStrCancel = 18003,
  kStrShareTitle = 18049,
  kStrUnknown = 19059,
  kStrColumnUser = 19065,  // to 19069: User, File, Size, Progress, Time left
  kStrTabSearch = 19070,   // to 19074: Search, Downloads, Uploads, Shared, Friends
  kStrFolderPassword = 19077,
  kStrNotConnected = 19078,
  kStrNoGateway = 19039,
  kStrSharingDisabled = 19040,
  kStrRequestQueued = 19079,  // to 19084: the transfer statuses
  kStrJobCanceled = 19080,
  kStrServerBusy = 19081,
  kStrServerDown = 19082,
  kStrConnectionFailed = 19083,
  kStrErrorTransfer = 19084,
  kStrDownloadFromShare = 19085,
  kStrTipFileName = 19086,  // to 19089: File Name, File Size, User, Ping
  kStrTipFileSize = 19087,
  kStrTipUser = 19088,
  kStrTipPing = 19089,
  kStrSearchOptionsTitle = 19090,
  kStrDropOutsideShared = 19091,
  kStrNoItemsFound = 19106,
  kStrFileExists = 19092,
  kStrOpenFile = 19093,
  kStrOverwrite = 19094,
  kStrFileLocked = 19095,
  kStrFolderToCreate = 19096,
  kStrWrongFolderPassword = 19097,
  kStrOkSmall = 19098,
  kStrNameOutsideFolders = 19099,
  kStrEnableChat = 19050,
  kStrChatDisabled = 19051,
  kStrMessageLog = 19101,
  kStrShareObjectsTitle = 19100,
  kStrShareOverwrite = 19102,
  kStrShareFileNamePrompt = 19103,
  kStrShareNameRefused = 19105,
  kStrShareSaveFailed = 19107,
  kStrOptionsTitle = 19076,
  kStrLoginTitle = 19060,
  kStrRegisterFailed = 19063,
  kStrRegistrationTitle = 19064,
  kStrInvalidPassword = 19120,
  kStrUserNotFound = 19121,
  kStrPasswordsDiffer = 19122,
  kStrSupplyUserName = 19123,
  kStrRegisterFailedEnd = 19124,
  kStrNetworkSettingsTitle = 19125,
  kStrServerNotFound = 19126,
  kStrChatStartFailed = 19108,
  kStrUserColumnId = 19127,  // to 19132: UserId, User Nick, User Name, Company, Email, Last Seen
  kStrEditBanList = 19133,
  kStrErrorRemovingOne = 19134,
  kStrFindFriends = 19135,
  kStrNoFriendsFound = 19136,
  kStrSelectUser = 19137,
  kStrServerNoAnswer = 19138,
  kStrContactingServer = 19139,
  kStrSupportedFilesTitle = 19104,
  kStrSharedFolderPrompt = 18103,
  kStrDownloadsFolderPrompt = 18104,
  kStrSearchMatches = 508,  // to 511: Matches, Contains, Starts With, Ends With
};
inline constexpr int32_t kStrCommandBase = 20000;

}  // namespace lm::macros
