// A command item of the module, as every module makes its menu commands:
// the host's instance, the text, the owner, the number that comes back in
// TM_MENU_COMMAND, and the host's command id.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm {

// Null when the host made no item.
MenuHandle NewModuleCommandItem(const char* text, uint32_t owner, uint32_t number, uint32_t hostCommand);

// The same item added to the host's menu `menuId`; false, with the item
// disposed of, when the host made none or would not take it.
bool AddModuleCommandToHostMenu(int32_t menuId, const char* text, uint32_t owner, uint32_t number,
                                uint32_t hostCommand);

}  // namespace lm
