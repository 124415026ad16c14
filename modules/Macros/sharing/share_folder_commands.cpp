#include "sharing/share_folder_commands.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/recorded.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_link.h"
#include "sharing/share_rows.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using sharelink::ServerStatus;

void ToUpper(char* text) {
  for (char* c = text; *c != '\0'; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
}

// Asks for a folder password of at most `length` characters; false when
// the prompt was not answered with OK (the buffer is then wiped).
bool AskFolderPassword(char* buffer, int32_t length) {
  if (Host().ShowTextPrompt(Text(kStrFolderPassword), Text(kStrOk), Text(kStrCancel), buffer, length) == 1) return true;
  explicit_bzero(buffer, size_t(length) + 1);
  return false;
}

}  // namespace

void SetSharedFolderPrivacy(DialogWindow* pane, int32_t row, bool makePrivate) {
  if (pane == nullptr || row == 0) return;
  char password[kPrivatePasswordLength + 1] = {};
  if (makePrivate) {
    if (!AskFolderPassword(password, kPrivatePasswordLength)) return;
    ToUpper(password);
  }
  std::optional<RowEntry> found = FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry);
  std::optional<SharedEntry> entry = found ? ReadSharedEntry(found->payload) : std::nullopt;
  if (!entry) {
    explicit_bzero(password, sizeof password);
    return;
  }
  const sharelink::StringPair folder{sharelink::ShareText(entry->path), sharelink::ShareText(password)};
  const ServerStatus status = CallShareServer([&folder, makePrivate](ServerStatus* s) {
    return makePrivate ? ShareServer()->SrvMakeFolderPrivate(folder, s) : ShareServer()->SrvMakeFolderPublic(folder, s);
  });
  explicit_bzero(password, sizeof password);
  if (status != 0) return;
  // The entry's id, kind and flag: its first 16 bytes.
  uint8_t head[16];
  const int64_t id = entry->id;
  const uint32_t flag = makePrivate ? 1 : 0;
  std::memcpy(head, &id, 8);
  std::memcpy(head + 8, &entry->kind, 4);
  std::memcpy(head + 12, &flag, 4);
  WriteRowEntry(pane, kSharedGrid, row, kTagSharedEntry, head, sizeof head);
  Host().InvalidateListRow(pane, kSharedGrid, row);
}

void ChangeFriendFolderPassword(DialogWindow* pane, int32_t row) {
  if (pane == nullptr || row == 0) return;
  std::optional<RowEntry> found = FindRowEntry(pane, kFriendsGrid, row, kTagFriendEntry);
  std::optional<FriendEntry> entry = found ? ReadFriendEntry(found->payload) : std::nullopt;
  if (!entry || entry->kind != 0) return;
  char password[kFriendFolderPasswordLength + 1] = {};
  if (!AskFolderPassword(password, kFriendFolderPasswordLength)) return;
  const auto owner = uint64_t(entry->ownerId);
  const auto folder = uint64_t(entry->entryId);
  ForgetFolderPassword(owner, folder);
  ToUpper(password);
  RememberFolderPassword(owner, folder, password);
  explicit_bzero(password, sizeof password);
}

void RefreshBrowsedFolder(DialogWindow* pane) {
  if (pane == nullptr) return;
  HostProcs& host = Host();
  PaletteGlobals& globals = *ModuleGlobals();
  // Row 1, the way back up, is kept across the new listing.
  std::vector<uint8_t> upRow;
  if (host.GetListRowCount(pane, kFriendsGrid) >= 1) {
    if (auto data = MemBlock(host.GetListRowData(pane, kFriendsGrid, 1))) {
      const auto* bytes = static_cast<const uint8_t*>(data);  // a row's bytes, no message record
      upRow.assign(bytes, bytes + host.GetBlockSize(data));
    }
  }
  ClearShareList(pane, kFriendsGrid);
  host.SetListRowCount(pane, kFriendsGrid, 0);
  if (!upRow.empty()) {
    if (MemBlock copy = host.AllocMemBlock(uint32_t(upRow.size()), 0)) {
      std::memcpy(copy, upRow.data(), upRow.size());
      host.SetListRowCount(pane, kFriendsGrid, 1);
      host.SetListRowData(pane, kFriendsGrid, 1, uintptr_t(copy));
    }
  }
  char password[kFriendFolderPasswordLength + 1] = {};
  FindFolderPassword(globals.browseUserId, globals.browseFolderId, password, sizeof password);
  const sharelink::FolderRequest request{int64_t(globals.browseFolderId), int64_t(globals.browseUserId),
                                         sharelink::ShareText(password), 1};
  CallShareServer([&request](ServerStatus* s) { return ShareServer()->SrvBrowseFolder(request, s); });
  explicit_bzero(password, sizeof password);
  StartBusyIndicator(pane);
  host.InvalidateDialogItem(pane, kFriendsGrid);
}

void OpenServicePage(bool ownPage) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  std::string address = "https://" + FieldString(globals->share.serverName);
  if (ownPage) {
    std::optional<Credentials> account = ReadCredentials(100);
    address += "/users/" + (account ? account->loginId : std::string());
  }
  platform::ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, platform::SW_SHOW);
}

}  // namespace lm::macros
