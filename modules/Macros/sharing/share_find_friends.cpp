#include "sharing/share_find_friends.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/dialogs.h"
#include "platform/windows.h"
#include "sharing/share_confine.h"
#include "sharing/share_entries.h"
#include "sharing/share_friends.h"
#include "sharing/share_ids.h"
#include "sharing/share_user_list.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

struct FindState {
  FriendsDialogData* data;
  std::vector<UserRecord> found;
  UserListSort sort;
};

void Find(DialogWindow* dialog, FindState& state) {
  const std::string text = EntryText(dialog, kFindText, 1000);
  MemBlock block = nullptr;
  int32_t count = 0;
  const int32_t status = WsFindFriend(&block, &count, FieldString(ModuleGlobals()->share.serverName), text);
  if (status != 0 || block == nullptr) {
    if (block != nullptr) Host().FreeMemBlock(block);
    Host().ShowAlert(Text(kStrNoFriendsFound), Text(kStrOk), ToolString(), ToolString());
    return;
  }
  state.found = UserRecordsOf(block, count);
  Host().FreeMemBlock(block);
  SetupUserList(dialog, kFindList);
  FillUserList(dialog, kFindList, state.found);
}

void Choose(DialogWindow* dialog, FindState& state) {
  const int32_t index = SelectedUser(dialog, kFindList);
  if (index < 0 || size_t(index) >= state.found.size()) return;
  const UserRecord& user = state.found[size_t(index)];
  if (!state.data->pickMode) {
    AddFriend(user);
    return;
  }
  state.data->picked = true;
  state.data->pickedId = std::strtod(FieldString(user.fields[0]).c_str(), nullptr);
  Host().CloseDialog(dialog, 1);
}

// The dialog opens where and as large as it was when it last closed.
void RestoreFindFriendsPlace(DialogWindow* dialog) {
  WindowState saved{};
  saved.version = 1;
  if (Host().GetWindowState(kMacrosOwner, kFindFriendsStateId, &saved) == 0 || saved.width <= 0 || saved.height <= 0)
    return;
  if (auto frame = static_cast<platform::HWND>(Host().GetDialogItemWindow(dialog, 0)))
    platform::MoveWindow(frame, saved.left, saved.top, saved.width, saved.height, 1);
}

bool FriendsItemHit(FindState& state, DialogWindow* dialog, int32_t item) {
  if (item == kFindButton) Find(dialog, state);
  if (item == kFindAdd) Choose(dialog, state);
  if (item == kFindDone || item == 2) Host().CloseDialog(dialog, 1);
  return true;
}

const DialogTable<FindState> kFriendsEvents =
    DialogTable<FindState>{}
        .On<TM_DIALOG_INIT>([](FindState& state, DialogWindow* dialog, int32_t) {
          HostProcs& host = Host();
          InitTextEntry(dialog, kFindText, 1000);
          SetupUserList(dialog, kFindList);
          if (state.data->pickMode) {
            host.SetDialogItemText(dialog, kFindDone, Text(kStrCancel).Text());
            host.SetDialogItemText(dialog, kFindAdd, Text(kStrSelectUser).Text());
          }
          for (const int32_t button : {kFindDone, kFindAdd, kFindButton}) host.InitPushButtonItem(dialog, button);
          RestoreFindFriendsPlace(dialog);
          return true;
        })
        // Return or Enter in the dialog runs the search.
        .On<TM_DIALOG_KEY_DOWN>([](FindState& state, DialogWindow* dialog, int32_t, const DialogKeyRecord& key) {
          if (key.key < kSearchKeyFirst || key.key > kSearchKeyLast) return false;
          Find(dialog, state);
          return true;
        })
        .On<TM_DIALOG_WINDOW_MESSAGE>(
            [](FindState& state, DialogWindow* dialog, int32_t item, WindowMessageRecord& message) {
              if (item == kFindList) AnswerUserListMessage(dialog, item, message, state.found, state.sort);
              return true;
            })
        .On<TM_DIALOG_CLOSING>([](FindState&, DialogWindow* dialog, int32_t) {
          Host().SaveWindowState(dialog, kMacrosOwner, kFindFriendsStateId, 0, 0, 0, 0, 0);
          ReleaseUserList(dialog, kFindList);
          return false;
        })
        .On<TM_DIALOG_ITEM_HIT>(&FriendsItemHit);

}  // namespace

int32_t FriendsDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kFriendsEvents.Dispatch(dialog, item, code, extra);
}

int32_t ShowFriendsDialog(FriendsDialogData* data) {
  if (data == nullptr) return 0;
  data->picked = false;
  FindState state{data, {}, {}};
  palettekit::RunToolDialog(kMacrosOwner, kFindFriendsDialog, &FriendsDialogProc, &state, Text(kStrFindFriends).Text());
  return 0;
}

}  // namespace lm::macros
