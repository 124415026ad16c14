#include "search_type_popup.h"

#include "macros_ids.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {

void InitSearchTypePopup(DialogWindow* dialog, int32_t item) {
  MenuHandle types = Host().NewMenu("", 0, 0);
  for (int32_t id = kStrSearchMatches; id < kStrSearchMatches + 4; ++id)
    Host().InsertItemIntoMenu(types, Host().NewMenuItem(Text(id).Text(), 0, 0), 0);
  ItemSource source{};
  source.menu = types;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().InitPopupItem(dialog, item, &source);
}

}  // namespace lm::macros
