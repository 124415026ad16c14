// The module's menu commands (the palette's and the seven align commands of
// the host's align menu), the "Align" submenu of the object menu, and their
// enabling and help.
#pragma once

#include <cstdint>

#include "align_settings.h"
#include "sdk/procs/ui_types.h"

namespace lm::align {

// The settings of an align command (12-18); all 0 for another command.
AlignSettings CommandSettings(int32_t command);
// Runs an align command and records it.
void AlignCommand(int32_t command);

// Makes the menu items, the accelerator and the object-menu listener.
void AddAlignMenus();
void RemoveAlignMenus();

// TM_MENU_COMMAND: the palette commands answer the only selected object
// (-1 when the selection is not one object).
int32_t AlignMenuCommand(int32_t command);
void AlignMenuEnable(MenuHandle item, int32_t command);
void AlignMenuHelp(int32_t command);
// TM_MENU_ENTRY_UPDATE of the entry `index` of `entries`.
void UpdateMenuEntry(uintptr_t index, const void* entries);

}  // namespace lm::align
