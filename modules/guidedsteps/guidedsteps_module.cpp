// The wizard module's dispatcher: its commands, and a wizard run by name.
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "sdk/wizard_messages.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"
#include "wizard_run.h"

namespace lm::guidedsteps {
namespace {

MenuHandle NewCommand(int32_t text, uint32_t number, uint32_t hostCommand) {
  CommandItemRecord record{};
  record.appInstance = ModuleInstance;
  record.text = ToolString().FromResource(text).Text();
  record.owner = kOwner;
  record.number = number;
  record.one = 1;
  record.command = hostCommand;
  return Host().NewCommandItem(&record);
}

int32_t Start() {
  MenuHandle web = NewCommand(kStrSaveToWeb, kSaveToWebCommand, kSaveToWebCommandId);
  if (web == nullptr || Host().AddToHostMenu(kFileMenu, web) == 0) {
    Host().ShowAlert(ToolString().FromResource(kStrCannotInsert), ToolString("OK"), ToolString(), ToolString());
  }
  // The way in to every installed wizard.
  if (MenuHandle wizards = NewCommand(kStrWizards, kSelectionCommand, 0)) Host().AddToHostMenu(kFileMenu, wizards);
  return 0;
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  auto* menu = static_cast<MenuCommandRecord*>(params.messageData);
  switch (params.messageCode) {
    case TM_INIT: return Start();
    case TM_RUN_WIZARD: {
      const auto* name = static_cast<const char*>(params.messageData);
      if (name == nullptr) return -1;
      return RunWizard(std::string(name, strnlen(name, 64))) ? 0 : -1;
    }
    case TM_MENU_COMMAND:
      if (menu == nullptr) return 0;
      if (menu->command == kSelectionCommand) {
        if (std::string name; ChooseWizard(name)) RunWizard(name);
      } else if (menu->command == kSaveToWebCommand) {
        RunWizard(ToolString().FromResource(kStrWebWizard).Text());
      }
      return 0;
    case TM_MENU_ENABLE:
      if (menu != nullptr) Host().SetMenuItemEnabled(menu->item, Host().HasActiveDocument());
      return 0;
    case TM_MENU_HELP:
      if (menu != nullptr && menu->command == kSaveToWebCommand)
        Host().SetStatusText(ToolString().FromResource(kStrSaveToWebHelp).Text(), 1, 1);
      return 0;
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::guidedsteps

int32_t ToolDispatch() {
  const int32_t result = lm::guidedsteps::Dispatch();
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
