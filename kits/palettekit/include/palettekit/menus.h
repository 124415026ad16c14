// Menus built from command items and found again by text or command.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::palettekit {

// A command item of `owner` inserted before the 1-based position (0 appends);
// null when the item could not be made or the menu refused it. `attribute`
// goes to the item's host command word.
MenuHandle AddMenuItem(MenuHandle menu, const char* text, uint32_t owner, int32_t command, int32_t attribute,
                       int32_t position);
// The first item whose text is exactly `text` (case counts); *position is its
// 1-based place, 0 with a null answer when none matches.
MenuHandle FindMenuItemByText(MenuHandle menu, const char* text, int32_t* position);
MenuHandle FindMenuItemByCommand(MenuHandle menu, int32_t command, int32_t* position);
// A menu item of `owner` and `command` appended to a pop-up menu: 0, with the
// item in *item when one is given; -1 when it could not be made or placed.
int32_t AddPopupItem(MenuHandle menu, const char* text, uint32_t owner, int32_t command, MenuHandle* item);

}  // namespace lm::palettekit
