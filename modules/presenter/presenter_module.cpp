// The presenter's dispatcher: start-up (command, accelerator, settings),
// the Slide Show command and its state, and shutdown.
#include <cstdint>

#include "presenter_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "show_panel.h"
#include "show_settings.h"
#include "slide_player.h"

namespace lm::presenter {
namespace {

int32_t Start() {
  CommandItemRecord record{};
  record.appInstance = ModuleInstance;
  record.text = ToolString().FromResource(kStrShowCommand).Text();
  record.owner = kOwner;
  record.number = kShowCommand;
  record.one = 1;
  record.command = kShowCommandId;
  if (MenuHandle item = Host().NewCommandItem(&record); item != nullptr) Host().AddToHostMenu(kSlidesMenu, item);
  Host().RegisterAccelerators(ModuleInstance, kAcceleratorTable, kOwner);
  // Without its settings the presenter has nothing to play with.
  return EnsureShowSettings() ? 0 : 1;
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  auto* menu = static_cast<MenuCommandRecord*>(params.messageData);
  switch (params.messageCode) {
    case TM_INIT: return Start();
    case TM_QUIT: ForgetPlayerClass(); return 0;
    case TM_MENU_COMMAND:
      if (menu != nullptr && menu->command == kShowCommand) OpenShowPanel();
      return 0;
    case TM_MENU_ENABLE:
      if (menu != nullptr) Host().SetMenuItemEnabled(menu->item, IsSlideDocument() ? 1 : 0);
      return 0;
    case TM_RESTORE_PALETTES: RestoreShowPanel(); return 0;
    case TM_CREATE_PALETTE: {
      auto* record = static_cast<CreatePaletteRecord*>(params.messageData);
      if (record == nullptr) return 0;
      record->window = ShowPanel();
      return record->window != nullptr ? 1 : 0;
    }
    case TM_MENU_HELP: Host().SetStatusText(ToolString().FromResource(kStrShowTitle).Text(), 1, 0); return 0;
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::presenter

int32_t ToolDispatch() {
  const int32_t result = lm::presenter::Dispatch();
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
