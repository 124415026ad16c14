// The align module's dispatcher: start and end, the menus and the palette,
// the object menu, and the recorded steps.
#include <cstdint>

#include "align_action.h"
#include "align_menus.h"
#include "align_palette.h"
#include "align_state.h"
#include "sdk/align_records.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

int32_t Start() {
  State() = AlignState{};
  AddAlignMenus();
  return 0;
}

void Quit() {
  if (DialogWindow* open = AlignPalette()) Host().ClosePalette(open);
  RemoveAlignMenus();
}

int32_t Play(ActionPlayRecord& record) {
  record.result = record.actionId == kAlignActionId ? ReplayAlignStep(record.descriptor, record.context) : -1;
  return 1;
}

int32_t Perform(ActionPerformRecord& record) {
  if (record.actionId == kAlignActionId && record.data != nullptr && record.size == kAlignStepSize) {
    PerformAlignStep(record.data, record.size, record.context);
  }
  return 1;
}

int32_t CreatePalette(CreatePaletteRecord& record) {
  ShowAlignPalette();
  record.window = AlignPalette();
  record.opened = record.window != nullptr ? 1 : 0;
  return 0;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_QUIT>(&Quit)
        .On<TM_MENU_ENTRY_UPDATE>([] {
          UpdateMenuEntry(reinterpret_cast<uintptr_t>(CurrentToolParams->messageData),
                          reinterpret_cast<const void*>(CurrentToolParams->messageData2));
        })
        .On<TM_RESTORE_PALETTES>(&RestoreAlignPalette)
        .On<TM_SAVE_PALETTES>(&SaveAlignPalette)
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) { return AlignMenuCommand(record.command); })
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) { AlignMenuEnable(record.item, record.command); })
        .On<TM_MENU_HELP>([](const MenuCommandRecord& record) { AlignMenuHelp(record.command); })
        .On<TM_ACTION_PLAY>(&Play)
        .On<TM_ACTION_PERFORM>(&Perform)
        .On<TM_CREATE_PALETTE>(&CreatePalette);

}  // namespace
}  // namespace lm::align

int32_t ToolDispatch() { return lm::align::kMessages.Dispatch(*lm::CurrentToolParams); }
