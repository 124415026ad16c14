// A host menu about to show asks the owners of its entries to enable or
// grey them: one table of every entry (its command number, the menu that
// holds it and its place there from 1), and TM_MENU_ENTRY_UPDATE to each
// entry's owner with the entry's index into the table.
#include <functional>
#include <vector>

#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/align_records.h"

namespace lm::host {

void Ui::UpdateMenuEntries(int32_t menuId) {
  const HostMenu* hostMenu = FindHostMenu(menuId);
  if (hostMenu == nullptr) return;
  // The host menu is no menu handle of its own: a handle over its items
  // stands for it while its owners look, and is let go without them.
  MenuNode* shown = NewNode(hostMenu->name, true);
  shown->items = hostMenu->items;
  std::vector<MenuEntryRecord> entries;
  std::vector<uint32_t> owners;
  std::function<void(MenuNode*)> collect = [&](MenuNode* menu) {
    for (size_t i = 0; i < menu->items.size(); ++i) {
      MenuNode* item = menu->items[i];
      if (item->isMenu) collect(item);
      if (!item->command || item->owner == 0) continue;
      entries.push_back({uint32_t(item->number), menu, 0, uint16_t(i + 1)});
      owners.push_back(item->owner);
    }
  };
  collect(shown);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int16_t owner = host_.tools().Find(owners[i]);
    if (owner >= 0 && !host_.tools().IsHostTool(owner))
      host_.tools().Send(owner, TM_MENU_ENTRY_UPDATE, reinterpret_cast<void*>(i),
                         reinterpret_cast<uintptr_t>(entries.data()));
  }
  shown->items.clear();
  DisposeNode(shown);
}

}  // namespace lm::host
