// The wizard module's dispatcher: its commands, and a wizard run by name.
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "sdk/wizard_messages.h"
#include "shell/message_table.h"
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

// The data is the wizard's name, NUL-terminated.
int32_t RunNamedWizard(const char& first) {
  const char* name = &first;
  return RunWizard(std::string(name, strnlen(name, 64)));
}

// A wizard the user cancels or that stops on a damaged script is no error of
// the command; a Finish that could not apply the answers is.
int32_t RunMenuCommand(const MenuCommandRecord& menu) {
  int32_t result = kWizardNotFinished;
  if (menu.command == kSelectionCommand) {
    if (std::string name; ChooseWizard(name)) result = RunWizard(name);
  } else if (menu.command == kSaveToWebCommand) {
    result = RunWizard(ToolString().FromResource(kStrWebWizard).Text());
  }
  return result == kWizardNotFinished ? 0 : result;
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>(&Start)
                                   .On<TM_RUN_WIZARD>(&RunNamedWizard)
                                   .On<TM_MENU_COMMAND>(&RunMenuCommand)
                                   .On<TM_MENU_ENABLE>([](const MenuCommandRecord& menu) {
                                     Host().SetMenuItemEnabled(menu.item, Host().HasActiveDocument());
                                   })
                                   .On<TM_MENU_HELP>([](const MenuCommandRecord& menu) {
                                     if (menu.command == kSaveToWebCommand)
                                       Host().SetStatusText(ToolString().FromResource(kStrSaveToWebHelp).Text(), 1, 1);
                                   });

}  // namespace
}  // namespace lm::guidedsteps

int32_t ToolDispatch() {
  const int32_t result = lm::guidedsteps::kMessages.Dispatch(*lm::CurrentToolParams);
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
