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
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

struct FindState {
  FriendsDialogData* data;
  std::vector<UserRecord> found;
  UserListSort sort;
};

FindState* StateOf(DialogWindow* dialog) { return static_cast<FindState*>(Host().GetDialogUserData(dialog)); }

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

}  // namespace

int32_t FriendsDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  FindState* state = StateOf(dialog);
  if (state == nullptr) return 0;
  HostProcs& host = Host();
  switch (code) {
    case TM_DIALOG_INIT:
      InitTextEntry(dialog, kFindText, 1000);
      SetupUserList(dialog, kFindList);
      if (state->data->pickMode) {
        host.SetDialogItemText(dialog, kFindDone, Text(kStrCancel).Text());
        host.SetDialogItemText(dialog, kFindAdd, Text(kStrSelectUser).Text());
      }
      for (const int32_t button : {kFindDone, kFindAdd, kFindButton}) host.InitPushButtonItem(dialog, button);
      RestoreFindFriendsPlace(dialog);
      return 1;
    case TM_DIALOG_KEY_DOWN: {
      // Return or Enter in the dialog runs the search.
      const auto* key = static_cast<const DialogKeyRecord*>(extra);
      if (key == nullptr || key->key < kSearchKeyFirst || key->key > kSearchKeyLast) return 0;
      Find(dialog, *state);
      return 1;
    }
    case TM_DIALOG_WINDOW_MESSAGE:
      if (item == kFindList && extra != nullptr) {
        AnswerUserListMessage(dialog, item, *static_cast<WindowMessageRecord*>(extra), state->found, state->sort);
      }
      return 1;
    case TM_DIALOG_CLOSING:
      host.SaveWindowState(dialog, kMacrosOwner, kFindFriendsStateId, 0, 0, 0, 0, 0);
      ReleaseUserList(dialog, kFindList);
      return 0;
    case TM_DIALOG_ITEM_HIT: break;
    default: return 0;
  }
  switch (item) {
    case kFindButton: Find(dialog, *state); break;
    case kFindAdd: Choose(dialog, *state); break;
    case kFindDone:
    case 2: host.CloseDialog(dialog, 1); break;
    default: break;
  }
  return 1;
}

int32_t ShowFriendsDialog(FriendsDialogData* data) {
  if (data == nullptr) return 0;
  data->picked = false;
  FindState state{data, {}, {}};
  palettekit::RunToolDialog(kMacrosOwner, kFindFriendsDialog, &FriendsDialogProc, &state, Text(kStrFindFriends).Text());
  return 0;
}

}  // namespace lm::macros
