#include "sharing/share_user_list.h"

#include <strings.h>
#include <cstring>

#include "macros_ids.h"
#include "palettekit/bitmaps.h"
#include "platform/controls.h"
#include "platform/gdi.h"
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
// The record's field of the online mark (from 0).
constexpr int32_t kOnlineField = 13;
constexpr int kIconSize = 16;

// The online and offline icons, cut out by their key colour (the bottom-left
// pixel of each).
platform::HIMAGELIST MakeUserIcons() {
  platform::HIMAGELIST icons =
      platform::ImageList_Create(kIconSize, kIconSize, platform::ILC_MASK | platform::ILC_COLOR24, 2, 2);
  for (const uint32_t id : {uint32_t(kBitmapUserOnline), uint32_t(kBitmapUserOffline)}) {
    platform::HBITMAP bitmap = palettekit::LoadBitmapResource(ModuleInstance, id, false);
    if (bitmap == nullptr) continue;
    platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
    const platform::COLORREF key = platform::GetPixel(dc, 0, kIconSize - 1);
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
    platform::ImageList_AddMasked(icons, bitmap, key);
    platform::DeleteObject(bitmap);
  }
  return icons;
}

void DropIcons(HWND list) {
  auto icons = reinterpret_cast<platform::HIMAGELIST>(
      platform::SendMessageA(list, platform::LVM_SETIMAGELIST, platform::LVSIL_SMALL, 0));
  if (icons != nullptr) platform::ImageList_Destroy(icons);
}

struct SortBy {
  const std::vector<UserRecord>* users;
  int32_t field;
  bool ascending;
};

int CompareUsers(platform::LPARAM first, platform::LPARAM second, platform::LPARAM value) {
  const auto& by = *reinterpret_cast<const SortBy*>(value);
  const auto a = size_t(first);
  const auto b = size_t(second);
  if (a >= by.users->size() || b >= by.users->size()) return 0;
  const int order = strcasecmp(FieldString((*by.users)[a].fields[by.field]).c_str(),
                               FieldString((*by.users)[b].fields[by.field]).c_str());
  return by.ascending ? order : -order;
}

}  // namespace

void SetupUserList(DialogWindow* dialog, int32_t item) {
  HWND list = ListOf(dialog, item);
  if (list == nullptr) return;
  platform::SendMessageA(list, platform::LVM_DELETEALLITEMS, 0, 0);
  DropIcons(list);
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
  if (!users.empty() && platform::SendMessageA(list, platform::LVM_GETIMAGELIST, platform::LVSIL_SMALL, 0) == 0)
    platform::SendMessageA(list, platform::LVM_SETIMAGELIST, platform::LVSIL_SMALL, platform::LPARAM(MakeUserIcons()));
  for (size_t i = 0; i < users.size(); ++i) {
    platform::LVITEMA row{};
    row.mask = platform::LVIF_TEXT | platform::LVIF_PARAM | platform::LVIF_IMAGE;
    row.iItem = int(i);
    row.pszText = platform::LPSTR_TEXTCALLBACKA();
    row.lParam = platform::LPARAM(i);
    row.iImage = IsUserOnline(users[i]) ? 0 : 1;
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

void ReleaseUserList(DialogWindow* dialog, int32_t item) {
  if (HWND list = ListOf(dialog, item)) DropIcons(list);
}

bool IsUserOnline(const UserRecord& user) {
  const char first = user.fields[kOnlineField][0];
  return first != '\0' && first != '0';
}

bool AnswerUserListMessage(DialogWindow* dialog, int32_t item, WindowMessageRecord& message,
                           const std::vector<UserRecord>& users, UserListSort& sort) {
  if (message.message != platform::WM_NOTIFY || message.lParam == 0) return false;
  auto* header = reinterpret_cast<platform::NMHDR*>(message.lParam);
  if (header->code == platform::LVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<platform::NMLVDISPINFOA*>(message.lParam);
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
  if (header->code == platform::LVN_COLUMNCLICK) {
    const int column = reinterpret_cast<platform::NMLISTVIEW*>(message.lParam)->iSubItem;
    if (column < 0 || column >= int(std::size(kUserListColumns))) return true;
    sort.ascending = column == sort.column ? !sort.ascending : true;
    sort.column = column;
    SortBy by{&users, kUserListColumns[column].field, sort.ascending};
    if (HWND list = ListOf(dialog, item)) {
      platform::SendMessageA(list, platform::LVM_SORTITEMS, platform::WPARAM(&by), platform::LPARAM(&CompareUsers));
    }
    return true;
  }
  if (header->code == platform::NM_CUSTOMDRAW) {
    auto* draw = reinterpret_cast<platform::NMLVCUSTOMDRAW*>(message.lParam);
    if (draw->nmcd.dwDrawStage == platform::CDDS_PREPAINT) {
      message.result = platform::CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == platform::CDDS_ITEMPREPAINT) {
      const auto index = size_t(draw->nmcd.lItemlParam);
      if (index < users.size() && IsUserOnline(users[index])) draw->clrText = kOnlineUserColour;
      message.result = platform::CDRF_NEWFONT;
    }
    return true;
  }
  return false;
}

std::vector<UserRecord> UserRecordsOf(MemBlock block, int32_t count) {
  std::vector<UserRecord> users;
  if (block == nullptr || count <= 0) return users;
  users.resize(size_t(count));
  std::memcpy(users.data(), block, users.size() * sizeof(UserRecord));
  return users;
}

}  // namespace lm::macros
