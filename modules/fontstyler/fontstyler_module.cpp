// The type module's dispatcher: every host message comes in here. Messages
// of panes and dialogs this module does not have yet, and every message not
// listed, are answered 0 without effect; so is every message after a start
// that could not have the module's tool data.
#include <cstdint>

#include "fontstyler_ids.h"
#include "sdk/messages.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"
#include "type_actions.h"
#include "type_panes.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  TypeModule& module = Module();
  module.currentToolId = params.toolId;
  if (params.messageCode != TM_INIT && module.data == nullptr) return 0;
  void* data = params.messageData;
  const auto* menu = static_cast<const MenuCommandRecord*>(data);
  switch (params.messageCode) {
    case TM_INIT:
      // Without its tool data the module does not start.
      if (!InitTypeTool(params)) return 1;
      InitTypeToolDefaults();
      return 0;
    case TM_SAVE_PALETTES: SaveTypePalettes(); return 0;
    case TM_GET_PANE_STATE: GetPaneState(data); return 0;
    case TM_MENU_COMMAND:
      if (menu != nullptr) RunTypeCommand(*menu);
      return 0;
    case TM_MENU_ENABLE:
      if (menu != nullptr) EnableTypeCommand(*menu);
      return 0;
    case TM_ACTION_PLAY:
      if (data != nullptr) PlayTypeAction(*static_cast<ActionPlayRecord*>(data));
      return 1;
    case TM_ACTION_PERFORM:
      if (data != nullptr) PerformTypeAction(*static_cast<const ActionPerformRecord*>(data));
      return 1;
    case TM_SETTINGS_SIZE: SettingsSize(data); return 0;
    case TM_SETTINGS_WRITE: SettingsWrite(data); return 0;
    case TM_SETTINGS_READ: SettingsRead(data); return 0;
    case TM_SETTINGS_SWAP: SettingsSwap(data); return 0;
    case TM_SHOW_RULER_PANES: ShowRulerPanes(data != nullptr); return 0;
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::fontstyler

int32_t ToolDispatch() { return lm::fontstyler::Dispatch(); }
