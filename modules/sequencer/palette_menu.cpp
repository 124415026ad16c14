#include "palette_menu.h"

#include <string>

#include "option_dialogs.h"
#include "palette_state.h"
#include "palettekit/menus.h"
#include "registry.h"
#include "row_table.h"
#include "selection_commands.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "stop_commands.h"

namespace lm::sequencer {
namespace {

struct MenuEntry {
  uint32_t text;  // 0: a separator
  int32_t command;
};
constexpr MenuEntry kEntries[] = {
    {kStrMenuPlayOptions, kCommandPlayOptions},
    {0, 0},
    {kStrMenuInsertStop, kCommandInsertStop},
    {0, 0},
    {kStrMenuInfo, kCommandInfo},
    {kStrMenuDuplicate, kCommandDuplicate},
    {0, 0},
    {kStrMenuClearAll, kCommandClearAll},
    {kStrMenuSave, kCommandSave},
    {kStrMenuLoad, kCommandLoad},
    {0, 0},
    {kStrMenuButtonMode, kCommandViewMode},
};
constexpr int32_t kBottomButtons[] = {kNewSetButton,      kRecordButton, kStopButton,
                                      kNewSequenceButton, kPlayButton,   kTrashButton};

bool Enabled(DialogWindow* palette, int32_t command) {
  RecordArray<ItemRef> refs;
  GetSelectedRefs(palette, &refs);
  const ItemLevel level = GetCommonLevel(refs);
  switch (command) {
    case kCommandInfo: return refs.size() == 1 && level == LevelSequence;
    case kCommandDuplicate: return level == LevelSet || level == LevelSequence || level == LevelStep;
    case kCommandClearAll: return S().CountSets() != 0;
    case kCommandSave: return refs.size() == 1 && level == LevelSet;
    default: return true;
  }
}

}  // namespace

void InitPaletteMenu(DialogWindow* palette) {
  ItemSource source{};
  source.itemId = kMenuItem;
  Host().InitPopupItem(palette, kMenuItem, &source);
  MenuHandle menu = Host().NewMenu("kMain_PopUpID", 0, 0);
  if (menu == nullptr) return;
  for (const MenuEntry& entry : kEntries) {
    const std::string text = entry.text == 0 ? "-" : ToolString().FromResource(entry.text).Text();
    palettekit::AddMenuItem(menu, text.c_str(), kOwner, entry.command, 0, 0);
  }
  source.menu = menu;
  source.ownsMenu = 1;
  Host().SetDialogItemSource(palette, kMenuItem, &source);
}

int32_t UpdatePaletteMenu(DialogWindow* palette, MenuHandle menu) {
  const PaletteState* state = GetPaletteState(palette);
  if (menu == nullptr || state == nullptr) return 0;
  const int32_t count = Host().CountMenuItems(menu);
  for (int32_t i = 1; i <= count; ++i) {
    MenuHandle entry = Host().GetMenuItem(menu, i);
    const int32_t command = entry != nullptr ? Host().GetMenuItemCommand(entry) : 0;
    if (command == 0) continue;
    if (command == kCommandViewMode) {
      const uint32_t text = state->viewMode == kViewTree ? kStrMenuButtonMode : kStrMenuTreeView;
      Host().SetMenuItemText(entry, ToolString().FromResource(text).Text());
    }
    Enabled(palette, command) ? Host().SetMenuItemEnabled(entry, 1) : Host().DisableMenuItem(entry);
  }
  return 1;
}

int32_t SwitchViewMode(DialogWindow* palette) {
  PaletteState* state = GetPaletteState(palette);
  if (state == nullptr) return kNotFound;
  const uint32_t mode = state->viewMode == kViewTree ? kViewButtons : kViewTree;
  for (int32_t button : kBottomButtons)
    mode == kViewTree ? Host().ShowDialogItem(palette, button) : Host().HideDialogItem(palette, button);
  ClearSelection(palette);
  state->viewMode = mode;
  const int32_t status = RebuildRows(palette);
  Host().UpdateDialogItem(palette, kListItem);
  return status;
}

int32_t RunPaletteCommand(DialogWindow* palette, int32_t command) {
  switch (command) {
    case kCommandPlayOptions: return PlayOptionsCommand(palette);
    case kCommandDuplicate: return DuplicateCommand(palette);
    case kCommandSave: {
      RecordArray<ItemRef> refs;
      if (const int32_t status = GetSelectedRefs(palette, &refs); status != 0) return status;
      return SaveSelectedSet(palette, refs);
    }
    case kCommandLoad: return LoadSequenceSet(palette);
    case kCommandClearAll: return ClearAllCommand(palette);
    case kCommandViewMode: return SwitchViewMode(palette);
    case kCommandInsertStop: return InsertStopCommand(palette);
    case kCommandInfo: return InfoCommand(palette);
    default: return 0;
  }
}

}  // namespace lm::sequencer
