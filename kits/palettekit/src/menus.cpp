#include "palettekit/menus.h"

#include <cstring>
#include <functional>

#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

MenuHandle FindItem(MenuHandle menu, int32_t* position, const std::function<bool(MenuHandle)>& match) {
  const HostProcs& host = *ModuleHostProcs;
  *position = 0;
  const int32_t count = host.CountMenuItems(menu);
  for (int32_t i = 1; i <= count; ++i) {
    MenuHandle item = host.GetMenuItem(menu, i);
    if (item != nullptr && match(item)) {
      *position = i;
      return item;
    }
  }
  return nullptr;
}

}  // namespace

MenuHandle AddMenuItem(MenuHandle menu, const char* text, uint32_t owner, int32_t command, int32_t attribute,
                       int32_t position) {
  const HostProcs& host = *ModuleHostProcs;
  CommandItemRecord record{};
  record.appInstance = ModuleInstance;
  record.text = text;
  record.owner = owner;
  record.number = uint32_t(command);
  record.one = 1;
  record.command = uint32_t(attribute);
  MenuHandle item = host.NewCommandItem(&record);
  // An item the menu did not take would be nobody's.
  if (item != nullptr && host.InsertItemIntoMenu(menu, item, position) == 0) {
    host.DisposeMenu(item);
    return nullptr;
  }
  return item;
}

MenuHandle FindMenuItemByText(MenuHandle menu, const char* text, int32_t* position) {
  return FindItem(menu, position, [&](MenuHandle item) {
    char held[512] = {};
    ModuleHostProcs->GetMenuItemText(item, held, sizeof held);
    return std::strcmp(held, text) == 0;
  });
}

MenuHandle FindMenuItemByCommand(MenuHandle menu, int32_t command, int32_t* position) {
  return FindItem(menu, position,
                  [&](MenuHandle item) { return ModuleHostProcs->GetMenuItemCommand(item) == command; });
}

int32_t AddPopupItem(MenuHandle menu, const char* text, uint32_t owner, int32_t command, MenuHandle* item) {
  const HostProcs& host = *ModuleHostProcs;
  MenuHandle made = host.NewMenuItem(text, int32_t(owner), command);
  if (made == nullptr) return -1;
  if (host.InsertItemIntoMenu(menu, made, 0) == 0) {
    host.DisposeMenu(made);
    return -1;
  }
  if (item != nullptr) *item = made;
  return 0;
}

}  // namespace lm::palettekit
