#include "row_context_menu.h"

#include <string>

#include "item_refs.h"
#include "option_dialogs.h"
#include "palettekit/menus.h"
#include "row_table.h"
#include "sequencer_ids.h"
#include "shell/module_globals.h"

namespace lm::sequencer {

bool ShowRowContextMenu(DialogWindow* palette, const ListContextClickRecord& click) {
  SequenceRow row{};
  if (click.row < 1 || GetRow(palette, uint32_t(click.row), &row) != 0 || GetItemLevel(row.ref) != LevelSequence)
    return false;
  MenuHandle menu = Host().NewMenu("test", int32_t(kOwner), kRowMenuId);
  if (menu == nullptr) return false;
  const std::string text = ToolString().FromResource(kStrInfoTitle).Text();
  MenuHandle entry = palettekit::AddMenuItem(menu, text.c_str(), kOwner, kRowMenuInfo, 0, 0);
  bool info = false;
  if (entry != nullptr) {
    Host().SetMenuItemEnabled(entry, 1);
    MenuHandle chosen = Host().PopUpMenuAt(menu, click.point, 0);
    info = chosen != nullptr && Host().GetMenuItemCommand(chosen) == kRowMenuInfo;
  }
  Host().DisposeMenu(menu);
  if (info) RunInfoDialog(palette, row.ref);
  return entry != nullptr;
}

}  // namespace lm::sequencer
