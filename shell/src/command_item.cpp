#include "shell/command_item.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm {

MenuHandle NewModuleCommandItem(const char* text, uint32_t owner, uint32_t number, uint32_t hostCommand) {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  record.text = text;
  record.owner = owner;
  record.number = number;
  record.one = 1;
  record.command = hostCommand;
  return Host().NewCommandItem(&record);
}

bool AddModuleCommandToHostMenu(int32_t menuId, const char* text, uint32_t owner, uint32_t number,
                                uint32_t hostCommand) {
  MenuHandle item = NewModuleCommandItem(text, owner, number, hostCommand);
  if (item == nullptr) return false;
  if (Host().AddToHostMenu(menuId, item) != 0) return true;
  Host().DisposeMenu(item);
  return false;
}

}  // namespace lm
