#include "sharing/share_bans.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/dialogs.h"
#include "platform/secret_store.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_link.h"
#include "sharing/share_user_list.h"
#include "sharing/share_web.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

std::string ServerName() {
  PaletteGlobals* globals = ModuleGlobals();
  return globals != nullptr ? FieldString(globals->share.serverName) : std::string();
}

// The users the service lists as banned; none without an account or an answer.
std::optional<std::vector<UserRecord>> FetchBanList() {
  std::optional<Credentials> account = ReadCredentials(100);
  if (!account) return std::nullopt;
  MemBlock records = nullptr;
  int32_t count = 0;
  const int32_t status =
      WsBanList(&records, &count, ServerName(), account->loginId, std::string(account->password.view()));
  std::optional<std::vector<UserRecord>> banned;
  if (status == 0) banned = UserRecordsOf(records, count);
  if (records != nullptr) Host().FreeMemBlock(records);
  return banned;
}

void FreeBanList(PaletteGlobals& globals) {
  if (globals.banList != nullptr) Host().FreeMemBlock(globals.banList);
  globals.banList = nullptr;
}

}  // namespace

int32_t BanUser(const std::string& userIdText) {
  std::optional<Credentials> account = ReadCredentials(100);
  if (!account) return kWebMalformed;
  const int32_t status =
      WsBanUser(nullptr, nullptr, ServerName(), account->loginId, std::string(account->password.view()), userIdText);
  if (status == 0) RefreshBanList();
  return status;
}

void InstallBanList(const std::optional<std::string>& answer) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  MemBlock records = nullptr;
  int32_t count = 0;
  const int32_t status = answer && !answer->empty() ? ParseUserList(&records, &count, *answer) : kWebMalformed;
  const std::vector<UserRecord> banned = status == 0 ? UserRecordsOf(records, count) : std::vector<UserRecord>();
  if (records != nullptr) Host().FreeMemBlock(records);
  if (banned.empty()) {
    FreeBanList(*globals);
    return;
  }
  // Without memory for the new list the old one stays.
  auto* ids = static_cast<uint8_t*>(Host().AllocMemBlock(uint32_t(banned.size()) * 8, kZeroFilledBlock));
  if (ids == nullptr) return;
  FreeBanList(*globals);
  for (size_t i = 0; i < banned.size(); ++i) {
    // The record's first field, the user id, as a number.
    const int64_t id = std::strtoll(FieldString(banned[i].fields[0]).c_str(), nullptr, 10);
    std::memcpy(ids + 8 * i, &id, sizeof id);
  }
  globals->banList = ids;
}

void RefreshBanList() {
  std::optional<Credentials> account = ReadCredentials(100);
  if (!account || account->loginId.empty()) return;
  InstallBanList(WsBanListAnswer(ServerName(), account->loginId, std::string(account->password.view())));
}

namespace {

struct BanListData {
  std::vector<UserRecord> banned;
  bool accepted = false;
  UserListSort sort;
};

int32_t Unban(const std::string& userId) {
  std::optional<Credentials> account = ReadCredentials(100);
  if (!account) return kWebMalformed;
  return WsUnbanUser(nullptr, nullptr, ServerName(), account->loginId, std::string(account->password.view()), userId);
}

void RemoveSelected(DialogWindow* dialog, BanListData& data) {
  const int32_t index = SelectedUser(dialog, kBanList);
  if (index < 0 || size_t(index) >= data.banned.size()) return;
  if (Unban(FieldString(data.banned[size_t(index)].fields[0])) != 0) {
    Host().ShowErrorAlert(kOutOfMemory, Text(kStrErrorRemovingOne), Text(kStrErrorRemovingOne));
    return;
  }
  data.banned.erase(data.banned.begin() + index);
  RemoveUserRow(dialog, kBanList, index);
}

bool BanListItemHit(BanListData& data, DialogWindow* dialog, int32_t item) {
  if (item == kBanRemoveOne) RemoveSelected(dialog, data);
  if (item == kBanRemoveAll) {
    const int32_t status = Unban("0");
    if (status == 0 || status == 51) {
      data.banned.clear();
      SetupUserList(dialog, kBanList);
    }
  }
  if (item == 1) data.accepted = true;
  if (item == 1 || item == 2) Host().CloseDialog(dialog, 1);
  return true;
}

const DialogTable<BanListData> kBanListEvents =
    DialogTable<BanListData>{}
        .On<TM_DIALOG_INIT>([](BanListData& data, DialogWindow* dialog, int32_t) {
          SetupUserList(dialog, kBanList);
          FillUserList(dialog, kBanList, data.banned);
          Host().InitPushButtonItem(dialog, kBanRemoveOne);
          Host().InitPushButtonItem(dialog, kBanRemoveAll);
          return true;
        })
        .On<TM_DIALOG_WINDOW_MESSAGE>(
            [](BanListData& data, DialogWindow* dialog, int32_t item, WindowMessageRecord& message) {
              if (item == kBanList) AnswerUserListMessage(dialog, item, message, data.banned, data.sort);
              return true;
            })
        .On<TM_DIALOG_CLOSING>([](BanListData&, DialogWindow* dialog, int32_t) {
          ReleaseUserList(dialog, kBanList);
          return false;
        })
        .On<TM_DIALOG_ITEM_HIT>(&BanListItemHit);

}  // namespace

int32_t BanListProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kBanListEvents.Dispatch(dialog, item, code, extra);
}

void ShowBanList() {
  std::optional<std::vector<UserRecord>> banned = FetchBanList();
  if (!banned) return;
  BanListData data;
  data.banned = std::move(*banned);
  palettekit::RunToolDialog(kMacrosOwner, kBanListDialog, &BanListProc, &data, Text(kStrEditBanList).Text());
  if (data.accepted) RefreshBanList();
}

}  // namespace lm::macros
