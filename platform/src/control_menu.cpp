// Popup menus, answered by the script.
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/menu_items.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "window_internal.h"

namespace platform {
namespace {

struct MenuItem {
  UINT flags;
  UINT_PTR id;
  std::string text;
  UINT type = MFT_STRING;
  UINT_PTR data = 0;
};

struct MenuState {
  std::map<uintptr_t, std::vector<MenuItem>> menus;
  uintptr_t next = 0x200000;
  std::deque<UINT> choices;
  std::vector<MenuItem> lastShown;
  HBITMAP lastPicture = nullptr;
};

MenuState& Menus() {
  static MenuState state;
  return state;
}

std::vector<MenuItem>* Find(HMENU menu) {
  auto found = Menus().menus.find(reinterpret_cast<uintptr_t>(menu));
  return found == Menus().menus.end() ? nullptr : &found->second;
}

}  // namespace

namespace detail {
void ResetMenus() {
  if (Menus().lastPicture != nullptr) DeleteObject(Menus().lastPicture);
  Menus() = MenuState{};
}
}  // namespace detail

HMENU CreatePopupMenu() {
  const uintptr_t handle = Menus().next++;
  Menus().menus[handle];
  return reinterpret_cast<HMENU>(handle);
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr) return FALSE;
  const bool hasText = (flags & MF_SEPARATOR) == 0 && text != nullptr;
  items->push_back({flags, id, hasText ? text : ""});
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) { return Menus().menus.erase(reinterpret_cast<uintptr_t>(menu)) != 0; }

int GetMenuItemCount(HMENU menu) {
  std::vector<MenuItem>* items = Find(menu);
  return items == nullptr ? -1 : int(items->size());
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr || (flags & MF_BYPOSITION) != 0 || check < first || check > last) return FALSE;
  const auto inRange = [&](const MenuItem& item) {
    return item.id >= first && item.id <= last && (item.flags & MF_SEPARATOR) == 0;
  };
  if (std::none_of(items->begin(), items->end(),
                   [&](const MenuItem& item) { return inRange(item) && item.id == check; }))
    return FALSE;
  for (MenuItem& item : *items) {
    if (inRange(item)) item.flags = item.id == check ? item.flags | MF_CHECKED : item.flags & ~MF_CHECKED;
  }
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT which, UINT byPosition) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr) return FALSE;
  bool found = false;
  for (size_t i = 0; i < items->size(); ++i) {
    MenuItem& item = (*items)[i];
    const bool is = byPosition != 0 ? i == which : item.id == which;
    item.flags = is ? item.flags | MF_DEFAULT : item.flags & ~MF_DEFAULT;
    found = found || is;
  }
  return found;
}

namespace {

MenuItem* ItemOf(HMENU menu, UINT item, BOOL byPosition) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr) return nullptr;
  if (byPosition) return item < items->size() ? &(*items)[item] : nullptr;
  for (MenuItem& candidate : *items)
    if (candidate.id == item && (candidate.flags & MF_SEPARATOR) == 0) return &candidate;
  return nullptr;
}

// The owner measures and draws the owner-drawn items; the others are their
// text on the menu colour. Items stack from the top at the widest's width.
HBITMAP DrawMenu(const std::vector<MenuItem>& items, HWND owner, UINT chosen) {
  if (owner == nullptr ||
      std::none_of(items.begin(), items.end(), [](const MenuItem& item) { return (item.type & MFT_OWNERDRAW) != 0; }))
    return nullptr;
  std::vector<SIZE> sizes;
  for (const MenuItem& item : items) {
    SIZE size{0, (item.flags & MF_SEPARATOR) != 0 ? 8 : 18};
    if ((item.type & MFT_OWNERDRAW) != 0) {
      MEASUREITEMSTRUCT measure{ODT_MENU, 0, UINT(item.id), 0, 0, item.data};
      SendMessageA(owner, WM_MEASUREITEM, 0, LPARAM(&measure));
      size = SIZE{LONG(measure.itemWidth), LONG(measure.itemHeight)};
    } else if ((item.flags & MF_SEPARATOR) == 0) {
      HDC measuring = CreateCompatibleDC(nullptr);
      GetTextExtentPoint32A(measuring, item.text.c_str(), int(item.text.size()), &size);
      DeleteDC(measuring);
      size.cx += 20;
      size.cy = std::max<LONG>(size.cy + 4, 18);
    }
    sizes.push_back(size);
  }
  LONG width = 1, height = 0;
  for (const SIZE& size : sizes) width = std::max(width, size.cx), height += size.cy;
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, int(width), int(std::max<LONG>(height, 1)));
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  LONG top = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    const RECT place{0, top, width, top + sizes[i].cy};
    top += sizes[i].cy;
    if ((item.type & MFT_OWNERDRAW) != 0) {
      const UINT state = (item.id == chosen && chosen != 0 ? ODS_SELECTED : 0) |
                         ((item.flags & (MF_GRAYED | MF_DISABLED)) != 0 ? ODS_DISABLED : 0);
      DRAWITEMSTRUCT draw{ODT_MENU, 0, UINT(item.id), ODA_DRAWENTIRE, state, nullptr, dc, place, item.data};
      SendMessageA(owner, WM_DRAWITEM, 0, LPARAM(&draw));
    } else if ((item.flags & MF_SEPARATOR) != 0) {
      const RECT line{place.left + 2, (place.top + place.bottom) / 2, place.right - 2,
                      (place.top + place.bottom) / 2 + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
      RECT text = place;
      text.left += 10;
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, item.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return picture;
}

}  // namespace

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info) {
  const MenuItem* found = ItemOf(menu, item, byPosition);
  if (found == nullptr || info == nullptr) return FALSE;
  if ((info->fMask & MIIM_TYPE) != 0) {
    info->fType = found->type | ((found->flags & MF_SEPARATOR) != 0 ? MFT_SEPARATOR : 0);
    if (info->dwTypeData != nullptr && info->cch > 0) {
      const size_t n = std::min<size_t>(found->text.size(), info->cch - 1);
      found->text.copy(info->dwTypeData, n);
      info->dwTypeData[n] = '\0';
    }
    info->cch = UINT(found->text.size());
  }
  if ((info->fMask & MIIM_DATA) != 0) info->dwItemData = found->data;
  if ((info->fMask & MIIM_ID) != 0) info->wID = UINT(found->id);
  if ((info->fMask & MIIM_STATE) != 0)
    info->fState = found->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
  MenuItem* found = ItemOf(menu, item, byPosition);
  if (found == nullptr || info == nullptr) return FALSE;
  // The type's owner-drawn bit; a separator stays one.
  if ((info->fMask & MIIM_TYPE) != 0) found->type = info->fType & MFT_OWNERDRAW;
  if ((info->fMask & MIIM_DATA) != 0) found->data = info->dwItemData;
  if ((info->fMask & MIIM_ID) != 0) found->id = info->wID;
  return TRUE;
}

HBITMAP LastPopupMenuPicture() { return Menus().lastPicture; }

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int, int, HWND owner, const void*) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr) return FALSE;
  Menus().lastShown = *items;
  UINT choice = 0;
  if (const auto& hook = CurrentSystemHooks().popupMenu) {
    std::vector<PopupMenuItem> shown;
    for (const MenuItem& item : *items) shown.push_back({item.flags, item.id, item.text});
    choice = UINT(hook(shown));
  } else if (!Menus().choices.empty()) {
    choice = Menus().choices.front();
    Menus().choices.pop_front();
  }
  // Only an enabled command of this menu can be chosen.
  bool found = false;
  for (const MenuItem& item : *items) {
    if (choice != 0 && item.id == choice && (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)) == 0)
      found = true;
  }
  if (!found) choice = 0;
  if (Menus().lastPicture != nullptr) DeleteObject(Menus().lastPicture);
  Menus().lastPicture = nullptr;
  // The owner may take the menu away while it draws: the copy shown is drawn.
  const std::vector<MenuItem> shown = Menus().lastShown;
  Menus().lastPicture = DrawMenu(shown, owner, choice);
  if ((flags & TPM_RETURNCMD) != 0) return BOOL(choice);
  if (choice != 0 && owner != nullptr) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(int(choice), 0), 0);
  return choice != 0;
}

void QueuePopupMenuChoice(UINT commandId) { Menus().choices.push_back(commandId); }

int LastPopupMenuItemCount() { return int(Menus().lastShown.size()); }

UINT LastPopupMenuItemFlags(int index) {
  const auto& shown = Menus().lastShown;
  return index < 0 || size_t(index) >= shown.size() ? 0 : shown[size_t(index)].flags;
}

const char* LastPopupMenuItemText(int index) {
  const auto& shown = Menus().lastShown;
  return index < 0 || size_t(index) >= shown.size() ? nullptr : shown[size_t(index)].text.c_str();
}

}  // namespace platform
