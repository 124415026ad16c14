// Popup menus, answered by the script.
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "window_internal.h"

namespace platform {
namespace {

struct MenuItem {
  UINT flags;
  UINT_PTR id;
  std::string text;
};

struct MenuState {
  std::map<uintptr_t, std::vector<MenuItem>> menus;
  uintptr_t next = 0x200000;
  std::deque<UINT> choices;
  std::vector<MenuItem> lastShown;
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
void ResetMenus() { Menus() = MenuState{}; }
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
