// The presenter's dispatcher: start-up (command, accelerator, settings,
// transitions, the show's file type), the Slide Show command and its state,
// the stand-alone show's export and its replay, and shutdown.
#include <cstdint>

#include "presenter_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "show_export.h"
#include "show_panel.h"
#include "show_settings.h"
#include "slide_player.h"
#include "transition_options.h"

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
  if (!EnsureShowSettings()) return 1;
  RegisterTransitions();
  RegisterShowFileType();
  return 0;
}

int32_t CreatePalette(CreatePaletteRecord& record) {
  record.window = ShowPanel();
  return record.window != nullptr ? 1 : 0;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_QUIT>([] {
          ForgetTransitions();
          ForgetPlayerClass();
        })
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& menu) {
          if (menu.command == kShowCommand) OpenShowPanel();
        })
        .On<TM_MENU_ENABLE>(
            [](const MenuCommandRecord& menu) { Host().SetMenuItemEnabled(menu.item, IsSlideDocument() ? 1 : 0); })
        .On<TM_RESTORE_PALETTES>(&RestoreShowPanel)
        .On<TM_CREATE_PALETTE>(&CreatePalette)
        .On<TM_FILE_EXPORT>(&ExportShow)
        .On<TM_ACTION_PLAY>(&PlayShowExport)
        .On<TM_MENU_HELP>([] { Host().SetStatusText(ToolString().FromResource(kStrShowTitle).Text(), 1, 0); });

}  // namespace
}  // namespace lm::presenter

int32_t ToolDispatch() {
  const int32_t result = lm::presenter::kMessages.Dispatch(*lm::CurrentToolParams);
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
