#include "sharing/share_user_list.h"

#include <cstring>

#include "macros_ids.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HWND;

struct UserColumn {
  int32_t title;
  int32_t width;
  int32_t field;  // from 0
};
constexpr UserColumn kUserListColumns[] = {
    {kStrUserColumnId, 65, 0},     {kStrUserColumnId + 1, 65, 2}, {kStrUserColumnId + 2, 70, 1},
    {kStrUserColumnId + 3, 70, 3}, {kStrUserColumnId + 4, 80, 4}, {kStrUserColumnId + 5, 140, 14},
};

HWND ListOf(DialogWindow* dialog, int32_t item) {
  return static_cast<HWND>(Host().GetListViewWindow(dialog, item, 1, 0));
}

// The text handed to the list view lives until the next request.
char gUserListText[kUserFieldSize];

}  // namespace

void SetupUserList(DialogWindow* dialog, int32_t item) {
  HWND list = ListOf(dialog, item);
  if (list == nullptr) return;
  platform::SendMessageA(list, platform::LVM_DELETEALLITEMS, 0, 0);
  if (platform::SendMessageA(list, platform::LVM_GETITEMCOUNT, 0, 0) == 0) {
    // Columns are made once a list view.
    static constexpr char kMadeProperty[] = "LumaroUserColumns";
    if (platform::GetPropA(list, kMadeProperty) != nullptr) return;
    for (int32_t column = 0; column < int32_t(std::size(kUserListColumns)); ++column) {
      std::string title = Text(kUserListColumns[column].title).Text();
      platform::LVCOLUMNA entry{0, 0, kUserListColumns[column].width, title.data(), 0, column};
      platform::SendMessageA(list, platform::LVM_INSERTCOLUMNA, platform::WPARAM(column), platform::LPARAM(&entry));
    }
    platform::SetPropA(list, kMadeProperty, reinterpret_cast<platform::HANDLE>(1));
  }
}

void FillUserList(DialogWindow* dialog, int32_t item, const std::vector<UserRecord>& users) {
  HWND list = ListOf(dialog, item);
  if (list == nullptr) return;
  for (size_t i = 0; i < users.size(); ++i) {
    platform::LVITEMA row{};
    row.mask = platform::LVIF_TEXT | platform::LVIF_PARAM;
    row.iItem = int(i);
    row.pszText = platform::LPSTR_TEXTCALLBACKA();
    row.lParam = platform::LPARAM(i);
    platform::SendMessageA(list, platform::LVM_INSERTITEMA, 0, platform::LPARAM(&row));
  }
}

int32_t SelectedUser(DialogWindow* dialog, int32_t item) {
  HWND list = ListOf(dialog, item);
  if (list == nullptr) return -1;
  const auto row = int(platform::SendMessageA(list, platform::LVM_GETNEXTITEM, platform::WPARAM(-1),
                                              platform::LPARAM(platform::LVNI_SELECTED)));
  if (row < 0) return -1;
  platform::LVITEMA entry{};
  entry.mask = platform::LVIF_PARAM;
  entry.iItem = row;
  if (platform::SendMessageA(list, platform::LVM_GETITEMA, 0, platform::LPARAM(&entry)) == 0) return -1;
  return int32_t(entry.lParam);
}

void RemoveUserRow(DialogWindow* dialog, int32_t item, int32_t index) {
  HWND list = ListOf(dialog, item);
  if (list == nullptr) return;
  const int count = int(platform::SendMessageA(list, platform::LVM_GETITEMCOUNT, 0, 0));
  for (int row = count - 1; row >= 0; --row) {
    platform::LVITEMA entry{};
    entry.mask = platform::LVIF_PARAM;
    entry.iItem = row;
    platform::SendMessageA(list, platform::LVM_GETITEMA, 0, platform::LPARAM(&entry));
    if (int32_t(entry.lParam) == index) {
      platform::SendMessageA(list, platform::LVM_DELETEITEM, platform::WPARAM(row), 0);
    } else if (int32_t(entry.lParam) > index) {
      entry.lParam -= 1;
      platform::SendMessageA(list, platform::LVM_SETITEMA, 0, platform::LPARAM(&entry));
    }
  }
}

bool AnswerUserListText(const WindowMessageRecord& message, const std::vector<UserRecord>& users) {
  if (message.message != platform::WM_NOTIFY) return false;
  auto* info = reinterpret_cast<platform::NMLVDISPINFOA*>(message.lParam);
  if (info == nullptr || info->hdr.code != platform::LVN_GETDISPINFOA) return false;
  const auto index = size_t(info->item.lParam);
  const int column = info->item.iSubItem;
  gUserListText[0] = '\0';
  if (index < users.size() && column >= 0 && column < int(std::size(kUserListColumns))) {
    CopyFixedText(gUserListText, sizeof gUserListText,
                  FieldString(users[index].fields[kUserListColumns[column].field]).c_str());
  }
  info->item.pszText = gUserListText;
  info->item.cchTextMax = int(std::strlen(gUserListText));
  return true;
}

std::vector<UserRecord> UserRecordsOf(MemBlock block, int32_t count) {
  std::vector<UserRecord> users;
  if (block == nullptr || count <= 0) return users;
  users.resize(size_t(count));
  std::memcpy(users.data(), block, users.size() * sizeof(UserRecord));
  return users;
}

}  // namespace lm::macros
