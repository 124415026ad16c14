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
#include "sdk/text_records.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "type_actions.h"
#include "type_palette.h"
#include "type_panes.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

int32_t Init() {
  // Without its tool data the module does not start.
  if (!InitTypeTool(*CurrentToolParams)) return 1;
  InitTypeToolDefaults();
  return 0;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Init)
        .On<TM_SAVE_PALETTES>(&SaveTypePalettes)
        // 271 means another message to other receivers: it names no record.
        .On<TM_GET_PANE_STATE>([](ToolParams& params) { GetPaneState(params.messageData); })
        .On<TM_MENU_COMMAND>(&RunTypeCommand)
        .On<TM_MENU_ENABLE>(&EnableTypeCommand)
        .On<TM_MENU_HELP>([](const MenuCommandRecord& record) { ShowTypeMenuHelp(record.command); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          PlayTypeAction(record);
          return 1;
        })
        .On<TM_ACTION_PERFORM>(
            [](const ActionPerformRecord& record) { return PerformTypeAction(record) ? 1 : kResultRefused; })
        .On<TM_SETTINGS_SIZE>([](SettingsStreamRecord& record) { SettingsSize(&record); })
        .On<TM_SETTINGS_WRITE>([](SettingsStreamRecord& record) { SettingsWrite(&record); })
        .On<TM_SETTINGS_READ>([](SettingsStreamRecord& record) { SettingsRead(&record); })
        .On<TM_SETTINGS_SWAP>([](SettingsStreamRecord& record) { SettingsSwap(&record); })
        .On<TM_CREATE_PALETTE>(&CreateTypePalette)
        .On<TM_SHOW_RULER_PANES>(&ShowRulerPanes)
        .On<TM_GET_PANE_SIZES>(&GetPaneSizes)
        .On<TM_RESIZE_PANES>(&ResizePanes);

// Every message but TM_INIT waits for the module's tool data.
int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  TypeModule& module = Module();
  module.currentToolId = params.toolId;
  if (params.messageCode != TM_INIT && module.data == nullptr) return 0;
  return kMessages.Dispatch(params);
}

}  // namespace
}  // namespace lm::fontstyler

int32_t ToolDispatch() { return lm::fontstyler::Dispatch(); }
