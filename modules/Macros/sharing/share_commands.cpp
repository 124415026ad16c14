#include "sharing/share_commands.h"

#include <cstring>
#include <optional>
#include <string>

#include "macro_define.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sharing/share_actions.h"
#include "sharing/share_bans.h"
#include "sharing/share_chat.h"
#include "sharing/share_confine.h"
#include "sharing/share_find_friends.h"
#include "sharing/share_folder_commands.h"
#include "sharing/share_friends.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch.h"
#include "sharing/share_login.h"
#include "sharing/share_network.h"
#include "sharing/share_options.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_web.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"

namespace lm::macros {
namespace {

// The file types chosen take effect at once: the server starts again and
// the own listing is asked for afresh.
void RunSupportedFilesCommand(DialogWindow* pane) {
  PaletteGlobals& globals = *ModuleGlobals();
  uint32_t mask = globals.share.fileTypeMask;
  if (RunSupportedFilesDialog(&mask) != 1) return;
  const uint32_t before = globals.share.fileTypeMask;
  globals.share.fileTypeMask = mask;
  if (mask == before) return;
  if (pane != nullptr) {
    ClearShareList(pane, kSharedGrid);
    Host().SetListRowCount(pane, kSharedGrid, 0);
  }
  globals.serverCheckPending = 1;
  RestartShareServer();
}

// A friend's row opens (or brings up) the chat window with the friend,
// offering to turn chat on first when it is off.
void SendMessageCommand(DialogWindow* pane, int32_t row) {
  if (pane == nullptr || row == 0) return;
  std::optional<RowEntry> record = FindRowEntry(pane, kFriendsGrid, row, kTagFriendRecord);
  if (!record) return;
  PaletteGlobals& globals = *ModuleGlobals();
  if (globals.share.chatEnabled == 0 &&
      Host().ShowAlert(Text(kStrEnableChat), Text(kStrYes), Text(kStrNo), ToolString()) == 1) {
    globals.share.chatEnabled = 1;
  }
  record->payload.push_back(0);
  const std::string peer(reinterpret_cast<const char*>(record->payload.data()),
                         strnlen(reinterpret_cast<const char*>(record->payload.data()), kUserFieldSize));
  DeliverChatLine(peer, nullptr, 0);
}

// The user id of a search result's row, as the service takes it.
std::optional<std::string> SearchResultUser(DialogWindow* pane, int32_t row) {
  if (pane == nullptr || row == 0) return std::nullopt;
  std::optional<RowEntry> entry = FindRowEntry(pane, kSearchGrid, row, kTagSearchResult);
  if (!entry) return std::nullopt;
  std::optional<SearchResultEntry> result = ReadSearchResult(entry->payload);
  if (!result) return std::nullopt;
  return std::to_string(uint64_t(result->userId));
}

// The friend of a Friends row leaves the list, here and at the service.
void RemoveFriendCommand(DialogWindow* pane, int32_t row) {
  if (pane == nullptr || row == 0) return;
  std::optional<RowEntry> record = FindRowEntry(pane, kFriendsGrid, row, kTagFriendRecord);
  if (!record) return;
  record->payload.push_back(0);
  const auto* text = reinterpret_cast<const char*>(record->payload.data());
  RemoveFriend(std::string(text, strnlen(text, kUserFieldSize)));
  Host().DeleteListRow(pane, kFriendsGrid, row);
  ReloadFriendsGrid(pane);
  Host().InvalidateDialogItem(pane, kFriendsGrid);
}

int32_t ShownTab(DialogWindow* pane) {
  return pane != nullptr ? int32_t(Host().GetDialogItemValue(pane, kShareTabs)) : 0;
}

}  // namespace

void RunSharePaneCommand(DialogWindow* pane, MenuHandle item, int32_t command, int32_t row) {
  if (ModuleGlobals() == nullptr) return;
  const PlaceRect none{};
  switch (command) {
    case kCmdDownloadFile: DownloadSearchResult(pane, row, 1, none, 0); return;
    case kCmdOpenSearchResult: DownloadSearchResult(pane, row, 3, none, 0); return;
    case kCmdBanUser:
      if (std::optional<std::string> user = SearchResultUser(pane, row)) BanUser(*user);
      return;
    case kCmdAddToFriends:
      if (std::optional<std::string> user = SearchResultUser(pane, row)) {
        AddFriendById(*user);
        if (pane != nullptr) ReloadFriendsGrid(pane);
      }
      return;
    case kCmdAddFriend: {
      FriendsDialogData data;
      ShowFriendsDialog(&data);
      if (pane != nullptr) ReloadFriendsGrid(pane);
      return;
    }
    case kCmdRemoveFriend: RemoveFriendCommand(pane, row); return;
    case kCmdShowBanList: ShowBanList(); return;
    case kCmdDeleteFile: DeleteSharedFile(pane, row); return;
    case kCmdCreateFolder: CreateSharedSubfolder(); return;
    case kCmdOpenSharedFile: PlaceSharedFile(pane, row, none, 0); return;
    case kCmdCancelUpload:
      if (row != 0) CancelUpload(pane, row);
      return;
    case kCmdCancelDownload:
      if (row != 0) CancelDownload(pane, row);
      return;
    case kCmdRemoveFinished:
      if (ShownTab(pane) == kTabDownloads) {
        RemoveFinishedDownloads(pane);
      } else {
        RemoveFinishedUploads(pane);
      }
      return;
    case kCmdRemoveErrors:
      if (ShownTab(pane) == kTabDownloads) {
        RemoveFailedDownloads(pane);
      } else {
        RemoveFailedUploads(pane);
      }
      return;
    case kCmdDownloadFriendFile: DownloadFriendFile(pane, row, 1, none, 0); return;
    case kCmdOpenFriendFile: DownloadFriendFile(pane, row, 3, none, 0); return;
    case kCmdOpenDownload:
      if (row != 0) OpenDownloadWhenDone(pane, row);
      return;
    case kCmdEditKeywords: EditKeywordFile(pane, row); return;
    case kCmdSearchOptions: RunShareSearchOptions(); return;
    case kCmdSettings: RunShareSettings(); return;
    case kCmdSupportedFiles: RunSupportedFilesCommand(pane); return;
    case kCmdSendMessage: SendMessageCommand(pane, row); return;
    case kCmdNetworkSettings:
      if (RunNetworkSettingsDialog()) RestartShareServer();
      return;
    case kCmdChangeLogin:
      if (RunLoginDialog(nullptr) != 0) RestartShareServer();
      return;
    case kCmdMakePrivate: SetSharedFolderPrivacy(pane, row, true); return;
    case kCmdMakePublic: SetSharedFolderPrivacy(pane, row, false); return;
    case kCmdChangePassword: ChangeFriendFolderPassword(pane, row); return;
    case kCmdRefreshView: RefreshBrowsedFolder(pane); return;
    case kCmdHomepage: OpenServicePage(true); return;
    case kCmdGateway: OpenServicePage(false); return;
    default:
      // Ids of the menu's range that name no command do nothing.
      if (command < kCmdDownloadFile || command > kCmdGateway || (command >= 6048 && command <= 6051)) return;
      TellCommandNotAvailable(item);
      return;
  }
}

}  // namespace lm::macros
